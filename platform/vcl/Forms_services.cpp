// The application's services for the code beneath the windows.

#include "ApplicationServices.h"
#include "Forms.h"
#include "VclInternal.h"

namespace {

// A stateless adapter: each call is passed to the global Application or Screen, or to the form
// given.
class TWindowServices final : public IApplicationServices {
public:
    void ProcessMessages() override { Application->ProcessMessages(); }
    void Terminate() override { Application->Terminate(); }
    bool Terminated() override { return Application->Terminated(); }
    void HandleException(TObject* Sender) override { Application->HandleException(Sender); }
    HWND MainFormHandle() override {
        TCustomForm* main = Application->MainForm();
        // With no main form the handle is null.
        return main ? main->Handle() : nullptr;
    }
    int FormCount() override { return Screen->FormCount(); }
    TComponent* Forms(int index) override { return Screen->Forms(index); }
    TComponent* Owner() override { return Application; }
    int ShowModal(TForm* form) override { return form->ShowModal(); }
    LRESULT Perform(TForm* form, UINT msg, WPARAM wParam, LPARAM lParam) override {
        return form->Perform(msg, wParam, lParam);
    }
    void Free(TForm* form) override { form->Free(); }
};

// Installed by address, so it has static storage instead of belonging to the application object.
TWindowServices windowServices;

}  // namespace

void InstallApplicationServices() { SetApplicationServices(&windowServices); }

void RemoveApplicationServices() {
    // Takes the services away only if they are still these, so a set installed later by other code
    // stays in place.
    if (&ApplicationServices() == &windowServices)
        SetApplicationServices(nullptr);
}
