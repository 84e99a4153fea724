/*
 * Lets lower code call the configuration store through typed function pointers, so that it needs
 * only these declarations. Values are read and written through two families: a short form that
 * takes the usual qualifiers, and an explicit form whose names carry "For" and which also names
 * workstation, user and company. The remaining pointers answer single facts such as ids and dates,
 * or pass on a change or a table lock. The pointers are global and can be reassigned, so a call
 * goes to whatever was assigned last.
 */
#pragma once
// Procedure variables through which code below the configuration store reads
// configuration, the company and physical table names without depending on
// the store. They start empty; the store's initialisation fills all 33, and
// only the table-name variable is checked by its callers before a call.
//
// Qualifiers keep the order and meaning of the store's selections: IDM the
// module, DE, RR (-1 = none), RD and OP; the explicit forms add WS (-1 = this
// workstation), UZ (-1 = the current user), SB (0 = the current company), RA,
// RS, TPDK and UN. A setter's value, and a long text's number, follow them.

#include "DateTime.h"
#include "uCfgDef.h"

#include <string>

using TPhysicalTableNameProc = void (*)(const std::string& TableName, int Year, std::string& Result);
using TCfgIntegerFunc = int (*)();
using TCfgDateFunc = TDateTime (*)();

using TCfgGetIntegerFunc = int (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                   const std::string& OP);
using TCfgGetBooleanFunc = bool (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                    const std::string& OP);
using TCfgGetStringFunc = std::string (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                          const std::string& OP);
using TCfgGetLongTextFunc = std::string (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                            const std::string& OP, int N);
using TCfgGetDateFunc = TDateTime (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                      const std::string& OP);
using TCfgSetIntegerProc = void (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                    const std::string& OP, int Value);
using TCfgSetBooleanProc = void (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                    const std::string& OP, bool Value);
using TCfgSetStringProc = void (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                   const std::string& OP, const std::string& Value);
using TCfgSetLongTextProc = void (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                     const std::string& OP, int N, const std::string& Text);
using TCfgSetDateProc = void (*)(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                 const std::string& OP, TDateTime Value);

using TCfgGetIntegerForFunc = int (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                      const std::string& RD, const std::string& OP, const std::string& RA,
                                      const std::string& RS, const std::string& TPDK, const std::string& UN);
using TCfgGetBooleanForFunc = bool (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                       const std::string& RD, const std::string& OP, const std::string& RA,
                                       const std::string& RS, const std::string& TPDK, const std::string& UN);
using TCfgGetStringForFunc = std::string (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                             const std::string& RD, const std::string& OP, const std::string& RA,
                                             const std::string& RS, const std::string& TPDK, const std::string& UN);
using TCfgGetLongTextForFunc = std::string (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE,
                                               int RR, const std::string& RD, const std::string& OP,
                                               const std::string& RA, const std::string& RS, const std::string& TPDK,
                                               const std::string& UN, int N);
using TCfgSetIntegerForProc = void (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                       const std::string& RD, const std::string& OP, const std::string& RA,
                                       const std::string& RS, const std::string& TPDK, const std::string& UN,
                                       int Value);
using TCfgSetBooleanForProc = void (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                       const std::string& RD, const std::string& OP, const std::string& RA,
                                       const std::string& RS, const std::string& TPDK, const std::string& UN,
                                       bool Value);
using TCfgSetStringForProc = void (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                      const std::string& RD, const std::string& OP, const std::string& RA,
                                      const std::string& RS, const std::string& TPDK, const std::string& UN,
                                      const std::string& Value);
using TCfgSetLongTextForProc = void (*)(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                        const std::string& RD, const std::string& OP, const std::string& RA,
                                        const std::string& RS, const std::string& TPDK, const std::string& UN, int N,
                                        const std::string& Text);

using THasTimeConstantValueFunc = bool (*)(int Id, int Value, TDateTime Date);
using TNotifyChangeProc = void (*)(TParamChanged Kind);
using TTimeConstantFunc = double (*)(int Id, TDateTime Date);
using TToggleTableLockProc = void (*)(const std::string& TableName, int Year);
using TCurrentUserProc = void (*)(int& Id);
using TInstallationCodeProc = void (*)(std::string& Code);

// In declaration order.
extern TPhysicalTableNameProc PhysicalTableNameHook;
// A plain function pointer carries no state, so only a free function, a static member or a lambda
// without captures can be assigned.
extern TCfgIntegerFunc CompanyIdHook;
// The result has no room for "not found": a caller sees an int and cannot tell from it alone
// whether a value was stored.
extern TCfgGetIntegerFunc CfgGetIntegerHook;
// Takes the same arguments as the integer getter but has its own type, so assigning one function
// to the other's variable does not compile.
extern TCfgGetBooleanFunc CfgGetBooleanHook;
extern TCfgGetStringFunc CfgGetStringHook;
// N comes last here, after OP, and selects the text by number.
extern TCfgGetLongTextFunc CfgGetLongTextHook;
// Dates exist in the short form only; there is no explicit counterpart for reading or for writing
// them.
extern TCfgGetDateFunc CfgGetDateHook;
// Setters return nothing, so a caller learns of a failure only if an exception comes through.
extern TCfgSetIntegerProc CfgSetIntegerHook;
extern TCfgSetBooleanProc CfgSetBooleanHook;
extern TCfgSetStringProc CfgSetStringHook;
// N stands between OP and the text, so the text remains the last argument as in the other setters.
extern TCfgSetLongTextProc CfgSetLongTextHook;
extern TCfgSetDateProc CfgSetDateHook;
// WS, UZ, SB and IDM are four ints in a row, so swapping two of them still compiles. A call with
// -1, -1, 0 in front asks for this workstation, the current user and the current company.
extern TCfgGetIntegerForFunc CfgGetIntegerForHook;
extern TCfgGetBooleanForFunc CfgGetBooleanForHook;
// RA, RS, TPDK and UN are all strings, so their order too is beyond the compiler's help.
extern TCfgGetStringForFunc CfgGetStringForHook;
extern TCfgGetLongTextForFunc CfgGetLongTextForHook;
// The value follows UN as the fourteenth argument, one more than the matching getter takes.
extern TCfgSetIntegerForProc CfgSetIntegerForHook;
extern TCfgSetBooleanForProc CfgSetBooleanForHook;
extern TCfgSetStringForProc CfgSetStringForHook;
// N and then Text follow UN.
extern TCfgSetLongTextForProc CfgSetLongTextForHook;
extern TCfgDateFunc WorkDateHook;
// Has the same type as CompanyIdHook, WorkstationIdHook and UserIdHook, so a mix-up between these
// four compiles and shows only as a wrong number at run time.
extern TCfgIntegerFunc AccountingYearHook;
extern THasTimeConstantValueFunc HasTimeConstantValueHook;
// Passes the kind alone. Any further detail of the change has to be in the kind's record before
// the call.
extern TNotifyChangeProc NotifyChangeHook;
extern TTimeConstantFunc TimeConstantHook;
// Takes a table name and a year, the same leading pair as PhysicalTableNameHook.
extern TToggleTableLockProc ToggleTableLockHook;
// Answers through its reference parameter, unlike UserIdHook, so the caller supplies the variable
// and the two hooks are not interchangeable.
extern TCurrentUserProc CurrentUserHook;
// The code also comes back through the argument and not as a result.
extern TInstallationCodeProc InstallationCodeHook;
// This and the next two share their type with WorkDateHook, so only the variable's name tells
// these dates apart.
extern TCfgDateFunc SbDateDMMZPOHook;
extern TCfgDateFunc SbDateDMMZUZHook;
extern TCfgDateFunc SbDateDMMZZAHook;
extern TCfgIntegerFunc WorkstationIdHook;
extern TCfgIntegerFunc UserIdHook;
