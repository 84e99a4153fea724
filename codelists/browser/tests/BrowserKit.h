#pragma once
// The code-list browser in the work context for the offscreen tests: a
// module window with a calling edit, the first shared front, every right
// granted (or refused), recorded dialogs and entry editors, counted beeps,
// and steps run while the browser is shown modally.

#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "RecordingModifier.h"
#include "WorkContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCiselnik;
class TEdit;
class TKelNewCiselnik;
class TfZobrazeniCiselnikuA;

namespace browserkit {

// A window with one edit, the calling edit of the browsers.
class HostForm : public TFrmBase {
public:
    explicit HostForm(TComponent* AOwner);
    TEdit* Edit;
};

// How a browser run ended.
struct RunResult {
    Byte NotFound = 0;
    Byte Kind = 0;
    std::string Code;
};

// The codes of the entries of the EKel that f throws, oldest first; empty
// when f returns.
std::vector<int> ErrorChain(const std::function<void()>& f);

class BrowserTest : public testkit::WorkContextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Units of measure (KDMJ) as the demo's edits list them.
    static std::unique_ptr<TCiselnik> Units();
    // A list of the columns from the table template in that order, without
    // a saved layout.
    static std::unique_ptr<TCiselnik> ListOf(const std::string& Code, const std::string& Columns,
                                             const std::string& Template, const std::string& OrderBy);
    // The environment's configuration context as a code-list edit sets it
    // before it opens its list.
    static void SetEditContext();
    // Shows the browser of the descriptor over the edit holding Text, runs
    // Steps once it is shown (keys typed go to the search edit), and ends
    // it with Esc unless the steps ended it.
    RunResult Run(TCiselnik* Descriptor, const std::string& Text, const std::function<void()>& Steps);
    // The browser shown now, or null.
    TfZobrazeniCiselnikuA* Browser() const;
    // A browser of the descriptor shown over the edit without its modal run
    // and with the browse right granted, for the lists whose rights module
    // the rights map cannot grant; freed by CloseShown or at the end.
    // BeforeShow runs on the made browser before it is shown.
    TfZobrazeniCiselnikuA* ShowGranted(TCiselnik* Descriptor,
                                       const std::function<void(TfZobrazeniCiselnikuA*)>& BeforeShow = {});
    void CloseShown();
    // A key pressed and released in the search edit; Text is what it types.
    void Key(int QtKey, int Mods = 0, const std::string& Text = std::string());
    void Type(const std::string& Text);
    // Lets what the browser posted and its timers run for Ms milliseconds.
    void Wait(int Ms);
    // The key column's text of the grid's current row.
    std::string CurrentCode() const;
    std::vector<std::string> ShownCodes() const;

    bool GrantRights = true;
    TKelNewCiselnik* Front = nullptr;
    testkit::DialogRecorder Dialogs;
    testkit::RecordingModifiers Editors;
    std::vector<unsigned> Beeps;
    std::unique_ptr<HostForm> Host;
    TfZobrazeniCiselnikuA* Shown = nullptr;
};

// The browser over company 2's addresses and cards, in the context a
// code-list edit sets.
class CompanyTwoBrowserTest : public BrowserTest {
protected:
    void SetUp() override;
    testkit::WorkContext TestContext() const override;
};

}  // namespace browserkit
