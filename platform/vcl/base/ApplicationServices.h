#pragma once
// The running application as code beneath the windows reaches it: its
// message pump, its end, its exception handler, its main form and forms, the
// owner of the objects that live as long as it, and the forms that window
// code hands to that code by events.
//
// Without windows the default services pump Qt's events when there is an
// event loop, report exceptions on standard error and know no forms. The
// window layer's application installs its own when it starts.

#include "Messages.h"

class TComponent;
class TForm;
class TObject;

class IApplicationServices {
public:
    virtual ~IApplicationServices() = default;
    // Runs every message that waits, then returns.
    virtual void ProcessMessages() = 0;
    // Ends the message loop of the program.
    virtual void Terminate() = 0;
    virtual bool Terminated() = 0;
    // The exception being handled goes to the application's handler; call
    // only inside a catch block.
    virtual void HandleException(TObject* Sender) = 0;
    // The main form's window, null when there is none.
    virtual HWND MainFormHandle() = 0;
    // The forms, the most recently active first.
    virtual int FormCount() = 0;
    virtual TComponent* Forms(int index) = 0;
    // Owns the objects that are freed with the application; may be null.
    virtual TComponent* Owner() = 0;
    // A form an event handed over: shown modally, sent a message, freed.
    virtual int ShowModal(TForm* form) = 0;
    virtual LRESULT Perform(TForm* form, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void Free(TForm* form) = 0;
};

// The services in use; never null.
IApplicationServices& ApplicationServices();
// Installs services (not owned); null restores the default.
void SetApplicationServices(IApplicationServices* services);
