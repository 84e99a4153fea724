#pragma once
// What the configuration screens' tests share: the work context at start
// level 11 on a fresh copy of the work database, values stored and read
// back under a screen's address, and a screen answered while its modal run
// shows it.

#include "GuiDriver.h"
#include "WorkContext.h"
#include "fZCfgScr.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class TEdit;

namespace testkit {

// The configuration screens' part of a test program's start, as KelTalk's
// start makes it, with the test text table; StopConfigScreens ends it.
void StartConfigScreens();
void StopConfigScreens();

// A module window whose F9 opens the screen of Group, answering the
// extended question with DE "PDU", Year and the six further qualifiers; the
// screen's change callback collects the descriptors in Stored.
class ModuleWindow : public TFrmBase {
public:
    explicit ModuleWindow(TComponent* AOwner);
    void GetConfigScreenParamsEx(int& GroupId, std::string& DE, int& Year, std::array<std::string, 6>& Texts,
                                 TConfigScreenChanged& OnChanged) override;

    int Group = 180;
    int Year_ = 24;
    TEdit* Edit;
    std::vector<PIDG> Stored;
};

// The address screens are opened with in the tests.
struct ScreenAddress {
    int IDM = 0;
    std::string DE{};
    int RR = -1;
    std::string RD{};
    std::string OP{};
    std::string RA{};
    std::string RS{};
    std::string UN{};
};

class ConfigScreenTest : public WorkContextTest {
protected:
    // Level 11: F9 and the window services of module windows are on.
    WorkContext TestContext() const override { return {.Level = 11}; }
    void SetUp() override;

    // The value stored in the database for the parameter (any scope key),
    // the empty text when none is; several joined by ";".
    static std::string StoredText(PIDG Descriptor);
    static int StoredRows(PIDG Descriptor);
    static void StoreInteger(PIDG Descriptor, const ScreenAddress& At, int Value);
    static void StoreBoolean(PIDG Descriptor, const ScreenAddress& At, bool Value);
    static void StoreString(PIDG Descriptor, const ScreenAddress& At, const std::string& Value);
    // What the store writes at its first reading, before a test looks at the
    // stored rows: the workstation's number and the address series that
    // module windows read when they are made.
    static void RegisterWorkContext();
};

// Runs Open, which shows a screen modally; while a screen of type T shows,
// Answer runs once (it must end the run, or leave the screen to a later
// action of its own; it may open a screen of its own, whose modal run then
// does not answer the first screen again). True when Answer ran.
template <class T>
bool WhileShown(const std::function<void()>& Open, const std::function<void(T*)>& Answer) {
    bool answered = false;
    FormWatch watch([] { return FindForm<T>(); },
                    [&](TCustomForm* form) {
                        if (answered)
                            return true;
                        answered = true;
                        Answer(static_cast<T*>(form));
                        return true;
                    });
    Open();
    return answered;
}

// Opens the screen of the group At.IDM through the configuration object's
// registry entry, with the address and the callback.
void OpenGroup(const ScreenAddress& At, const TConfigScreenChanged& OnValueStored = {});

// The client area of the shown form as an image of its size; saved under
// Name in the folder KEL_SCREENSHOT_DIR names, when it is set.
void SaveClientPicture(TCustomForm* Form, const std::string& Name);

// Ends a screen's modal run with a key in the control, as a user would.
void Escape(TControl* Control);
void CtrlEnter(TControl* Control);

}  // namespace testkit
