/*
 * Defines an exception tree rooted in Exception, which carries a message and a help context. Most
 * kinds add no data and inherit their base's constructors; they differ by type, so the base class
 * decides which handlers catch them. Catch by reference to keep the derived part.
 */
#pragma once
// The run time's exception kinds, as the system's code catches and chains them.
// Texts are Windows-1250.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : Message(std::move(message)), HelpContext(helpContext) {}
    // The pointer goes into Message and is valid only while the exception lives and Message is
    // unchanged.
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
    int HelpContext = 0;
};

// Input/output error with the run time's error code.
class EInOutError : public Exception {
public:
    // The help context stays 0, as the second argument is the error code.
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

class EExternal : public Exception { using Exception::Exception; };

// A handler for EIntError also catches division by zero, range errors and integer overflow.
class EIntError : public EExternal { using EExternal::EExternal; };
class EDivByZero : public EIntError { using EIntError::EIntError; };
class ERangeError : public EIntError { using EIntError::EIntError; };
class EIntOverflow : public EIntError { using EIntError::EIntError; };

// Floating-point kinds form their own branch, so EZeroDivide is not caught as EDivByZero.
class EMathError : public EExternal { using EExternal::EExternal; };
class EInvalidOp : public EMathError { using EMathError::EMathError; };
class EZeroDivide : public EMathError { using EMathError::EMathError; };
class EOverflow : public EMathError { using EMathError::EMathError; };
class EUnderflow : public EMathError { using EMathError::EMathError; };

class EAccessViolation : public EExternal { using EExternal::EExternal; };
class EPrivilege : public EExternal { using EExternal::EExternal; };
class EStackOverflow : public EExternal { using EExternal::EExternal; };
class EControlC : public EExternal { using EExternal::EExternal; };

// The kinds from here on derive directly from Exception, so a handler for EExternal does not catch
// them.
class EInvalidPointer : public Exception { using Exception::Exception; };
class EInvalidCast : public Exception { using Exception::Exception; };
// Text that is no number or date.
class EConvertError : public Exception { using Exception::Exception; };
class EVariantError : public Exception { using Exception::Exception; };
class EOutOfMemory : public Exception { using Exception::Exception; };
// Index outside a list's bounds.
class EListError : public Exception { using Exception::Exception; };
