/*
 * Gives the editor tests their common ground: a renewed work database, recorded message boxes,
 * replaced code-list rights, and helpers for descriptors, SQL and notices. An editor runs modally
 * inside the dispatcher's Modify, so ModifyWith sets up a form watch first and the test's steps
 * run from within that blocking call. What the editor announced is then read with NoticesOf and
 * compared byte for byte with a record built by RecordOf. SetUp and TearDown bracket each test and
 * put the previous rights back.
 */
#include "EditorKit.h"

#include "Forms.h"
#include "ScratchSql.h"
#include "fMainCis.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uPravo.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace editorkit {

std::unique_ptr<TCiselnik> ListOf(const std::string& TableCode) {
    auto descriptor = std::make_unique<TCiselnik>();
    descriptor->SetTableCode(TableCode);
    return descriptor;
}

std::string TableOf(const std::string& TableCode) {
    std::string table;
    auto descriptor = ListOf(TableCode);
    RequireCiselnikEnvironment().GetTableName(TableCode, descriptor.get(), table);
    return table;
}

std::string Rows(const std::string& Sql) { return testkit::ScratchRows(Sql); }

void Exec(const std::string& Sql) { testkit::ScratchExec(Sql); }

std::vector<std::string> NoticesOf(TParamChanged Kind) {
    std::vector<std::string> payloads;
    for (const testkit::CapturedNotice& notice : testkit::CapturedNotices())
        if (notice.Kind == Kind)
            payloads.push_back(notice.Payload);
    return payloads;
}

// Starts from zero bytes, so unused room compares as zeros. A word goes in low byte first: 2024 is
// 0x7E8 and gives E8 07 00 00. A text is a length byte and its characters: {20, 5, "T1"} puts 2 at
// 20 and T1 at 21 and 22. Fields must fit within Size, since replace would lengthen the record.
std::string RecordOf(int Size, int Operation, const std::vector<Field>& Fields) {
    std::string bytes(static_cast<std::size_t>(Size), '\0');
    bytes[0] = static_cast<char>(Operation);
    for (const Field& field : Fields) {
        if (field.Room == 0) {
            for (int i = 0; i < 4; ++i)
                bytes[static_cast<std::size_t>(field.At + i)] =
                    static_cast<char>(static_cast<std::uint32_t>(field.Word) >> (8 * i));
            continue;
        }
        // Cut before the length is written, so the length byte counts what is stored: "ABCDEF" in
        // a room of 5 becomes 5 and ABCDE.
        const std::string text = field.Text.substr(0, static_cast<std::size_t>(field.Room));
        bytes[static_cast<std::size_t>(field.At)] = static_cast<char>(text.size());
        bytes.replace(static_cast<std::size_t>(field.At + 1), text.size(), text);
    }
    return bytes;
}

bool ModifyWith(TCiselnik* Descriptor, const std::string& Key, int Mode, bool ConfirmDelete,
                const std::function<void(TFrmMainCiselnik*)>& Steps, std::string* Values) {
    bool ran = false;
    // Must exist before Modify is called, as Modify returns only after the dialog has ended.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmMainCiselnik>(); },
                             [&](TCustomForm* form) {
                                 // The flag keeps the steps to a single run should the watch meet
                                 // an editor again, and it is set before them because they may
                                 // process events themselves.
                                 if (ran)
                                     return true;
                                 ran = true;
                                 Steps(static_cast<TFrmMainCiselnik*>(form));
                                 return true;
                             });
    TModifyCiselnik modifier(Descriptor);
    const bool answer = modifier.Modify(Key, Mode, RequireCiselnikEnvironment().GetYear(), ConfirmDelete);
    if (Values)
        *Values = modifier.ResultValues;
    return answer;
}

void EditorTest::SetUp() {
    testkit::RenewWorkDatabase();
    testkit::WorkContextTest::SetUp();
    Boxes = std::make_unique<testkit::DialogRecorder>();
    FShellRights = CodeListRights();
    // The work database grants few code-list rights: every user holds them
    // here but the guest, whom the shell's check refuses with its message.
    SetCodeListRights({[this](int IDP, const std::string& DE, const std::vector<Variant>& Params) {
                           // Counts refused checks too, and the user is read at each call, so a
                           // work context changed in mid-test takes effect at once.
                           ++RightsAsked;
                           if (testkit::CurrentWorkContext().User == testkit::kGuestUser)
                               return CheckRight(IDP, DE, Params);
                           return true;
                       },
                       [](int, const std::string&) { return 0; },
                       [](const std::string& DE) { return GetPravo().IsModuleCode(DE); }});
}

void EditorTest::TearDown() {
    // The replaced check captures this test object, so it has to be taken out before the object
    // goes.
    SetCodeListRights(FShellRights);
    Boxes.reset();
    testkit::WorkContextTest::TearDown();
}

std::vector<std::string> EditorTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& box : Boxes->Boxes())
        texts.push_back(box.Text);
    return texts;
}

}  // namespace editorkit
