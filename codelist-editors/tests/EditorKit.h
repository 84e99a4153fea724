#pragma once
// The entry editors and the dispatcher in the work context for the
// offscreen tests: descriptors of the lists, rows of their tables, the
// modal editors answered from a timer, recorded boxes and the notices.

#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "WorkContext.h"
#include "uCisRights.h"
#include "fMainCis.h"
#include "uCfgDef_changes.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class TCiselnik;
class TFrmMainCiselnik;

namespace editorkit {

// A descriptor of the list with that table code.
std::unique_ptr<TCiselnik> ListOf(const std::string& TableCode);
// The physical table of a table code in the work context.
std::string TableOf(const std::string& TableCode);
// Rows of a select, as testkit::ScratchRows gives them.
std::string Rows(const std::string& Sql);
void Exec(const std::string& Sql);

// The payload bytes of the notices of one kind, in their order.
std::vector<std::string> NoticesOf(TParamChanged Kind);
// The bytes of a record: the operation, then {position, text room, text}
// and {position, word} fields.
struct Field {
    int At;
    int Room;  // 0: a 32-bit word
    std::string Text;
    int Word = 0;
};
std::string RecordOf(int Size, int Operation, const std::vector<Field>& Fields);

// The dispatcher's Modify on the list with the steps run on the editor
// once it is shown (a modal form of that type); the steps end it. Answers
// what Modify answered; Values gets the results.
bool ModifyWith(TCiselnik* Descriptor, const std::string& Key, int Mode, bool ConfirmDelete,
                const std::function<void(TFrmMainCiselnik*)>& Steps, std::string* Values = nullptr);

// The same with the editor's own type; a dialog the steps leave open is
// cancelled, and an exception of the steps fails the test.
template <class TEditor>
bool EditWith(TCiselnik* Descriptor, const std::string& Key, int Mode, const std::function<void(TEditor*)>& Steps,
              std::string* Values = nullptr) {
    return ModifyWith(
        Descriptor, Key, Mode, false,
        [&](TFrmMainCiselnik* Form) {
            try {
                Steps(static_cast<TEditor*>(Form));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the steps raised: " << e.what();
            }
            if (Form->ModalResult() == 0)
                Form->SetModalResult(2);
        },
        Values);
}

// A test on a fresh copy of the work database.
class EditorTest : public testkit::WorkContextTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<testkit::DialogRecorder> Boxes;
    // The code-list rights checks asked so far.
    int RightsAsked = 0;
    // The texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

private:
    TCodeListRights FShellRights;
};

}  // namespace editorkit
