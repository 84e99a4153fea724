/*
 * Builds numbered exceptions whose Entries hold the history and whose Message is the printed form
 * of those entries. Each constructor fills Entries first, with those of a prior exception ahead of
 * its own, and then calls BuildMessage. The newest entry is therefore the last one and carries the
 * same number as Code. Foreign exceptions are reduced to one entry by ForeignErrorNumber, and
 * database errors get their class from ThrowSqlErrorByNumber.
 */
#include "KelErrors.h"

#include <ios>
#include <new>

namespace {

// The message shows one line per entry; a line longer than 50 characters is
// broken once before its 50th character.
std::string EntryLine(const TErrData& entry) {
    // Text and extra number stand together in the brackets without a separator: code 19235 with no
    // text and extra 2 gives "Chyba 19235(2)".
    std::string line = "Chyba " + std::to_string(entry.Code) + "(" + entry.Text;
    if (entry.Extra != -1)
        line += std::to_string(entry.Extra);
    line += ")";
    // Index 49 counts from zero, so 49 characters stay on the first line; a line of 51 leaves two
    // after the break.
    if (line.size() > 50)
        line.insert(49, "\n\r ");
    return line;
}

}  // namespace

// The first match wins, so a general class must stay below its descendants or it would take over
// their numbers. A new kind belongs above its base class.
int ForeignErrorNumber(const std::exception& e) {
    // Tested in this order: a kind matches itself and its descendants.
    if (dynamic_cast<const EInOutError*>(&e) || dynamic_cast<const std::ios_base::failure*>(&e)) return 19235;
    if (dynamic_cast<const EDivByZero*>(&e)) return 19200;
    if (dynamic_cast<const ERangeError*>(&e)) return 19201;
    if (dynamic_cast<const EIntOverflow*>(&e)) return 19215;
    if (dynamic_cast<const EIntError*>(&e)) return 19203;
    if (dynamic_cast<const EInvalidOp*>(&e)) return 19236;
    if (dynamic_cast<const EZeroDivide*>(&e)) return 19209;
    if (dynamic_cast<const EOverflow*>(&e)) return 19205;
    if (dynamic_cast<const EUnderflow*>(&e)) return 19206;
    if (dynamic_cast<const EMathError*>(&e)) return 19207;
    if (dynamic_cast<const EInvalidPointer*>(&e)) return 19204;
    if (dynamic_cast<const EInvalidCast*>(&e) || dynamic_cast<const std::bad_cast*>(&e)) return 19219;
    if (dynamic_cast<const EConvertError*>(&e)) return 19237;
    if (dynamic_cast<const EAccessViolation*>(&e)) return 19216;
    if (dynamic_cast<const EPrivilege*>(&e)) return 19218;
    if (dynamic_cast<const EStackOverflow*>(&e)) return 19202;
    if (dynamic_cast<const EControlC*>(&e)) return 19217;
    if (dynamic_cast<const EVariantError*>(&e)) return 19220;
    if (dynamic_cast<const EExternal*>(&e)) return 19232;
    if (dynamic_cast<const EOutOfMemory*>(&e) || dynamic_cast<const std::bad_alloc*>(&e)) return 19233;
    // AppendPrior relies on this catch-all number to know that the exception's own text must be
    // kept.
    return 19234;
}

// The base class starts with an empty text because the message can only be built once the entries
// exist.
EKel::EKel(int code, const std::string& text, int extra) : Exception(std::string()), Code(code) {
    Entries.push_back({code, text, extra});
    BuildMessage();
}

EKel::EKel(int code, const std::string& text, int extra, const std::exception* prior)
    : Exception(std::string()), Code(code) {
    AppendPrior(prior);
    Entries.push_back({code, text, extra});
    BuildMessage();
}

EKel::EKel(int code) : EKel(code, std::string(), -1) {}

EKel::EKel(int code, const std::string& text) : EKel(code, text, -1) {}

EKel::EKel(int code, const std::exception* prior) : EKel(code, std::string(), -1, prior) {}

EKel::EKel(int code, const std::string& text, const std::exception* prior) : EKel(code, text, -1, prior) {}

void EKel::AppendPrior(const std::exception* prior) {
    if (!prior) {
        // Printed as "Chyba -1()", so a missing prior exception still shows in the message.
        Entries.push_back({-1, std::string(), -1});
        return;
    }
    // The entries are copied, so the prior exception may be destroyed afterwards. They already
    // contain its whole chain, and no recursion is needed.
    if (const auto* kel = dynamic_cast<const EKel*>(prior)) {
        Entries.insert(Entries.end(), kel->Entries.begin(), kel->Entries.end());
        return;
    }
    const int number = ForeignErrorNumber(*prior);
    TErrData entry{number, std::string(), -1};
    // The number alone does not say which input or output error occurred, so the system's own code
    // goes into the extra number.
    if (number == 19235) {
        if (const auto* io = dynamic_cast<const EInOutError*>(prior))
            entry.Extra = io->ErrorCode;
        else if (const auto* failure = dynamic_cast<const std::ios_base::failure*>(prior))
            entry.Extra = failure->code().value();
    } else if (number == 19234) {
        // Only an unrecognised kind keeps its text; for the others the number tells the kind.
        entry.Text = prior->what();
        const auto* rtl = dynamic_cast<const Exception*>(prior);
        // Zero is printed, as only -1 suppresses the extra number: a std::runtime_error with the
        // text "boom" gives "Chyba 19234(boom0)".
        entry.Extra = rtl ? rtl->HelpContext : 0;
    }
    Entries.push_back(entry);
}

void EKel::BuildMessage() {
    Message.clear();
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (i > 0)
            Message += "\n\r";
        Message += EntryLine(Entries[i]);
    }
}

// Callers can catch one number by its own class or all of them as ESqlError. A number added here
// also needs its class declared in the header, or the case does not compile.
void ThrowSqlErrorByNumber(int code, const std::string& text) {
    switch (code) {
#define KEL_SQL_CASE(n) \
    case n: throw ESql##n(code, text);
        KEL_SQL_CASE(3)
        KEL_SQL_CASE(130)
        KEL_SQL_CASE(144)
        KEL_SQL_CASE(218)
        KEL_SQL_CASE(321)
        KEL_SQL_CASE(331)
        KEL_SQL_CASE(341)
        KEL_SQL_CASE(367)
        KEL_SQL_CASE(379)
        KEL_SQL_CASE(382)
        KEL_SQL_CASE(383)
        KEL_SQL_CASE(401)
        KEL_SQL_CASE(601)
        KEL_SQL_CASE(805)
        KEL_SQL_CASE(806)
        KEL_SQL_CASE(1421)
        KEL_SQL_CASE(1801)
        KEL_SQL_CASE(1805)
        KEL_SQL_CASE(2212)
        KEL_SQL_CASE(9268)
#undef KEL_SQL_CASE
    default: throw ESqlError(code, text);
    }
}
