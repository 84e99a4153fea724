#pragma once
// The system's numbered exceptions.
//
// An EKel carries the whole history of a failure as numbered entries, oldest
// first; chaining on an earlier exception copies its entries (or one entry
// telling the kind of a foreign exception) before the new one.

#include "SysExceptions.h"

#include <exception>
#include <string>
#include <vector>

struct TErrData {
    int Code = 0;
    std::string Text;
    int Extra = -1;  // -1: no extra number

    bool operator==(const TErrData&) const = default;
};

class EKel : public Exception {
public:
    // The six forms of construction; a prior exception of nullptr adds the
    // entry -1 that stands for a missing prior exception.
    EKel(int code, const std::string& text, int extra);
    EKel(int code, const std::string& text, int extra, const std::exception* prior);
    explicit EKel(int code);
    EKel(int code, const std::string& text);
    EKel(int code, const std::exception* prior);
    EKel(int code, const std::string& text, const std::exception* prior);
    EKel(int code, const std::exception& prior) : EKel(code, &prior) {}
    EKel(int code, const std::string& text, const std::exception& prior) : EKel(code, text, &prior) {}

    int Code;
    std::vector<TErrData> Entries;

private:
    void AppendPrior(const std::exception* prior);
    void BuildMessage();
};

// Number of the entry that stands for a foreign (non-EKel) exception.
int ForeignErrorNumber(const std::exception& e);

// A database error the bridge reports.
class ESqlError : public EKel {
public:
    using EKel::EKel;
};

#define KEL_DECLARE_SQL_ERROR(n)              \
    class ESql##n : public ESqlError {        \
    public:                                   \
        using ESqlError::ESqlError;           \
    };
KEL_DECLARE_SQL_ERROR(3)
KEL_DECLARE_SQL_ERROR(130)
KEL_DECLARE_SQL_ERROR(144)
KEL_DECLARE_SQL_ERROR(218)
KEL_DECLARE_SQL_ERROR(321)
KEL_DECLARE_SQL_ERROR(331)
KEL_DECLARE_SQL_ERROR(341)
KEL_DECLARE_SQL_ERROR(367)
KEL_DECLARE_SQL_ERROR(379)
KEL_DECLARE_SQL_ERROR(382)
KEL_DECLARE_SQL_ERROR(383)
KEL_DECLARE_SQL_ERROR(401)
KEL_DECLARE_SQL_ERROR(601)
KEL_DECLARE_SQL_ERROR(805)
KEL_DECLARE_SQL_ERROR(806)
KEL_DECLARE_SQL_ERROR(1421)
KEL_DECLARE_SQL_ERROR(1801)
KEL_DECLARE_SQL_ERROR(1805)
KEL_DECLARE_SQL_ERROR(2212)
KEL_DECLARE_SQL_ERROR(9268)
#undef KEL_DECLARE_SQL_ERROR

// Throws the ESqlError of number code (its own class for the twenty numbers
// that have one) with the text.
[[noreturn]] void ThrowSqlErrorByNumber(int code, const std::string& text);

// An error of the query classes themselves.
class EQueryError : public EKel {
public:
    using EKel::EKel;
};
