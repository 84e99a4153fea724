#pragma once
// Pieces shared by the layer's own sources below the widgets; system code
// never includes this.

// Hands the exception being handled to the application's handler. Call only
// inside a catch block; every entry from Qt into system code goes through it.
void VclHandleException();

// Runs f; an exception goes to the application's handler.
template <class F>
void VclGuarded(F&& f) {
    try {
        f();
    } catch (...) {
        VclHandleException();
    }
}

// Holds flag set while it lives, then gives it its old value.
class TVclFlagScope {
public:
    explicit TVclFlagScope(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TVclFlagScope() { FFlag = FOld; }
    TVclFlagScope(const TVclFlagScope&) = delete;
    TVclFlagScope& operator=(const TVclFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// While a modal form is closing, posted messages wait, so that the form's
// modal result is looked at after every message, as the system's loop does.
bool VclHoldPostedMessages();
// One more (hold) or one fewer closing form.
void VclHoldMessages(bool hold);
// Lets the messages that waited run again.
void VclReleasePostedMessages();

// Asks the main thread's event loop to run the waiting Synchronize calls;
// any thread may call it.
void VclWakeMainThread();
