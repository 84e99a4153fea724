/*
 * Keeps one pointer to the services in use. It starts at a built-in object that works without
 * windows, and installing null brings that object back, so the pointer is never null.
 * VclHandleException goes through the same pointer. A separate counter records requests to hold
 * posted messages.
 */
#include "ApplicationServices.h"

#include "Classes.h"
#include "VclBaseInternal.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <exception>

namespace {

class TNoWindowServices final : public IApplicationServices {
public:
    void ProcessMessages() override {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    void Terminate() override {
        FTerminated = true;
        if (QCoreApplication::instance())
            QCoreApplication::quit();
    }
    bool Terminated() override { return FTerminated; }
    void HandleException(TObject*) override {
        try {
            // Rethrows the exception being handled to find its type; with none being handled, this
            // throw would end the program.
            throw;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Unknown exception\n");
        }
    }
    HWND MainFormHandle() override { return nullptr; }
    int FormCount() override { return 0; }
    TComponent* Forms(int) override { return nullptr; }
    TComponent* Owner() override { return nullptr; }
    // Without windows nobody can hand a form over.
    int ShowModal(TForm*) override { throw EInvalidOperation("There are no windows to show a form in"); }
    LRESULT Perform(TForm*, UINT, WPARAM, LPARAM) override { return 0; }
    void Free(TForm*) override {}

private:
    bool FTerminated = false;
};

TNoWindowServices noWindows;
IApplicationServices* current = &noWindows;

int heldMessages = 0;

}  // namespace

IApplicationServices& ApplicationServices() { return *current; }

void SetApplicationServices(IApplicationServices* services) { current = services ? services : &noWindows; }

void VclHandleException() { current->HandleException(nullptr); }

bool VclHoldPostedMessages() { return heldMessages > 0; }

// Holds nest: after two calls with true, VclHoldPostedMessages stays true until two calls with
// false have followed.
void VclHoldMessages(bool hold) { heldMessages += hold ? 1 : -1; }
