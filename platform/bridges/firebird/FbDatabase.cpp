/*
 * Shares one Firebird attachment, and the one transaction on it, between the cursors that connect
 * with the same user and database name. Acquire finds the attachment in a process-wide table or
 * has Attach open it, and Release removes it with its last user. The transaction starts on demand
 * and takes the isolation level and lock wait set by then; Commit and Rollback first deal with the
 * registered cursors, then end it. Answers from the catalogue are remembered until CommitStructure
 * clears them. A stop comes from another thread and cancels through this attachment in the
 * embedded engine, or through a second one on a server.
 */
#include "FbDatabase.h"

#include "FbCursor.h"
#include "FbErrors.h"
#include "FbLockFolder.h"
#include "FbSettings.h"

#include "BryErrorTexts.h"

#include <ibase.h>
#include <iberror.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <map>

namespace fbbridge {

namespace {

// The keys are the upper-cased user, "@" and the Firebird name. The map holds bare pointers and
// frees nothing itself: Release erases the entry and then deletes the object.
std::map<std::string, FbDatabase*>& Databases() {
    static std::map<std::string, FbDatabase*> databases;
    return databases;
}

// toupper is undefined for negative values, which letters above 127 have where char is signed,
// hence the cast to unsigned char.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Builds a parameter block, DPB for an attach or TPB for a transaction, and disposes of Firebird's
// builder at the end of the scope, also when a call throws. A copy would dispose of the same
// builder twice, so copying is deleted.
class XpbBuilder {
public:
    explicit XpbBuilder(unsigned kind) {
        Status status;
        builder_ = Util()->getXpbBuilder(&status, kind, nullptr, 0);
    }
    ~XpbBuilder() { builder_->dispose(); }
    XpbBuilder(const XpbBuilder&) = delete;
    XpbBuilder& operator=(const XpbBuilder&) = delete;
    void Tag(unsigned char tag) {
        Status status;
        builder_->insertTag(&status, tag);
    }
    void Int(unsigned char tag, int value) {
        Status status;
        builder_->insertInt(&status, tag, value);
    }
    void String(unsigned char tag, const std::string& value) {
        Status status;
        builder_->insertString(&status, tag, value.c_str());
    }
    unsigned Length() {
        Status status;
        return builder_->getBufferLength(&status);
    }
    // The bytes belong to the builder, so it must live until the call that reads them has
    // returned.
    const unsigned char* Buffer() {
        Status status;
        return builder_->getBuffer(&status);
    }

private:
    Firebird::IXpbBuilder* builder_;
};

// A server address of this computer: "localhost", "127.x.x.x" or "::1",
// perhaps with "/port".
bool IsLoopback(const std::string& address) {
    std::string host = address.substr(0, address.find('/'));
    // An IPv6 address may stand in brackets: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return Upper(host) == "LOCALHOST" || host.rfind("127.", 0) == 0 || host == "::1";
}

}  // namespace

FbDatabase::FbDatabase(std::string name, std::string user) : name_(std::move(name)), user_(std::move(user)) {}

// The transaction goes before the attachment it belongs to, and uncommitted work is rolled back. A
// successful rollback or detach has released the interface already, so the pointer is only
// cleared. Either pointer may be null here, as after a failed Attach, and the catches are needed
// because an exception leaving a destructor ends the program.
FbDatabase::~FbDatabase() {
    if (transaction_) {
        try {
            Status status;
            transaction_->rollback(&status);
            transaction_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(transaction_);  // a lost connection leaves nothing to roll back
        }
    }
    if (attachment_) {
        try {
            Status status;
            attachment_->detach(&status);
            attachment_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(attachment_);  // the connection is gone already
        }
    }
}

// Two users of one database get two attachments and so two transactions, while "sysdba" and
// "SYSDBA" share one, as the key is upper-cased. A new object enters the table only after Attach
// succeeded, so a refused connect leaves no entry behind.
FbDatabase* FbDatabase::Acquire(const ConnectTarget& target, const std::string& user,
                                const std::string& password) {
    std::string name = target.FirebirdName();
    std::string key = Upper(user) + "@" + name;
    std::size_t hash = std::hash<std::string>{}(password);
    auto found = Databases().find(key);
    if (found != Databases().end()) {
        FbDatabase* database = found->second;
        if (database->passwordHash_ != hash) {
            // Another password than the attachment was opened with: it must
            // pass the same check before the attachment is shared.
            FbDatabase probe(name, user);
            // A refused login throws here, before users_ is raised. The probe detaches at the end
            // of the block, and passwordHash_ keeps the first password's value, so a different
            // password is checked again at its next connect.
            probe.Attach(target, password);
        }
        ++database->users_;
        return database;
    }
    auto* database = new FbDatabase(name, user);
    try {
        database->Attach(target, password);
    } catch (...) {
        delete database;
        throw;
    }
    database->passwordHash_ = hash;
    database->users_ = 1;
    Databases()[key] = database;
    return database;
}

void FbDatabase::Attach(const ConnectTarget& target, const std::string& password) {
    remote_ = target.Remote;
    // These checks come before the attach, so a refused login does not open the database file.
    if (!remote_) {
        // The embedded engine trusts any login, so the bridge checks the
        // one its settings name.
        const Settings& settings = CurrentSettings();
        if (!LockFolderProblem().empty())
            throw BridgeError(kBryErrIo, bry::ErrorMessage(kBryErrIo, LockFolderProblem()));
        // The user name is compared without regard to case, the password exactly.
        if (Upper(user_) != Upper(settings.User) || password != settings.Password)
            throw BridgeError(kBryErrLogin, bry::ErrorMessage(kBryErrLogin, name_ + ": přihlášení odmítnuto"));
        if (target.Path.size() > 1 && target.Path[1] == ':')
            throw BridgeError(kBryErrLogin,
                              SqlBaseText(kBryErrLogin) + " (" + target.Path +
                                  ": cesta s písmenem jednotky na tomto počítači neexistuje)");
    }
    XpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    dpb.String(isc_dpb_user_name, user_);
    // Only a server is given the password; the embedded case was decided by the comparison above.
    if (remote_) {
        dpb.String(isc_dpb_password, password);
        password_ = password;  // for the attachment of a stop
    }
    // Character set and dialect must agree with the rest of the class: CatalogueTexts describes
    // its parameters as WIN1250 and prepares with dialect 3.
    dpb.String(isc_dpb_lc_ctype, "WIN1250");
    dpb.Int(isc_dpb_sql_dialect, 3);
    try {
        Status status;
        attachment_ = Provider()->attachDatabase(&status, name_.c_str(), dpb.Length(), dpb.Buffer());
    } catch (const Firebird::FbException& error) {
        // A database that cannot be opened is no database to log in to; the
        // engine's words tell the administrator why (no such file, the file
        // held by another process, the login refused).
        const FbFailure failure = FailureOf(error);
        // The embedded engine of another program has the file open: the
        // database is there, and held, as the SQLite bridge tells it.
        if (std::find(failure.Codes.begin(), failure.Codes.end(), static_cast<long>(isc_already_opened)) !=
            failure.Codes.end())
            throw BridgeError(kBryErrLocked,
                              bry::ErrorMessage(kBryErrLocked, name_ + ": databázi má otevřenou jiný program"));
        BridgeError bridgeError = ToBridgeError(failure);
        if (bridgeError.Code == kBryErrLogin || bridgeError.Code == kBryErrIo)
            throw BridgeError(kBryErrLogin, bry::ErrorMessage(kBryErrLogin, name_ + ": " + failure.Text));
        throw bridgeError;
    }
    // The file is watched where this computer has it: opened by the
    // embedded engine, or by a server on this computer, which holds it in
    // its own process.
    if (!remote_)
        file_ = bry::OpenFileWatch(target.Path);
    else if (IsLoopback(target.Address))
        file_ = bry::OpenFileWatch(target.Path, true);
}

// Gives back one count taken by Acquire. At zero the object deletes itself, so the caller must not
// touch it afterwards. It does not store its key, so the table is searched for the pointer.
void FbDatabase::Release() {
    if (--users_ > 0)
        return;
    for (auto it = Databases().begin(); it != Databases().end(); ++it) {
        if (it->second == this) {
            Databases().erase(it);
            break;
        }
    }
    delete this;
}

// Isolation level and lock wait are read only when a transaction starts. A change made while one
// is open waits until a full commit or rollback has cleared transaction_; a retaining end keeps
// the same transaction with its old settings.
Firebird::ITransaction* FbDatabase::Transaction() {
    if (transaction_)
        return transaction_;
    XpbBuilder tpb(Firebird::IXpbBuilder::TPB);
    switch (isolation_) {
    case 1:  // repeatable read
        // A snapshot: the transaction keeps reading the data as committed when it started,
        // together with its own changes.
        tpb.Tag(isc_tpb_concurrency);
        tpb.Tag(isc_tpb_write);
        break;
    case 3:  // read only
        tpb.Tag(isc_tpb_read_committed);
        // With record versions a read takes the last committed version of a row instead of waiting
        // for another transaction's uncommitted change.
        tpb.Tag(isc_tpb_rec_version);
        tpb.Tag(isc_tpb_read);
        break;
    default:  // cursor stability and release locks
        tpb.Tag(isc_tpb_read_committed);
        tpb.Tag(isc_tpb_rec_version);
        tpb.Tag(isc_tpb_write);
        break;
    }
    tpb.Tag(isc_tpb_wait);
    // A lock conflict waits this many seconds and then fails. The default 10 stays 10, while 0 or
    // -1 becomes 1, so no setting gives an endless wait.
    tpb.Int(isc_tpb_lock_timeout, lockTimeout_ > 0 ? lockTimeout_ : 1);
    try {
        Status status;
        transaction_ = attachment_->startTransaction(&status, tpb.Length(), tpb.Buffer());
    } catch (const Firebird::FbException& error) {
        throw ToBridgeError(FailureOf(error));
    }
    // A new transaction holds no work yet; MarkPendingWork sets the flag afterwards.
    pending_ = false;
    return transaction_;
}

// One preserved cursor with an open result is enough to make Commit and Rollback end the
// transaction retaining, since a full end would close that result too.
bool FbDatabase::AnyPreservedResult() const {
    for (FbCursor* cursor : cursors_) {
        if (cursor->Preserved() && cursor->HasResult())
            return true;
    }
    return false;
}

// The end of a transaction drops the statements of the cursors without
// preservation; a preserved cursor keeps its statement and its result.
void FbDatabase::EndForCursors(bool keepPreservedResults) {
    for (FbCursor* cursor : cursors_) {
        if (!cursor->Preserved())
            cursor->DropStatement();
        else if (!keepPreservedResults)
            cursor->CloseResult();
    }
}

void FbDatabase::Commit() {
    // Checked before the cursors and the transaction are touched: the work is rolled back and the
    // caller gets an I/O error instead of a commit that seems to have succeeded.
    if (file_.Removed()) {
        try {
            Rollback();
        } catch (const BridgeError&) {
            // The removed file is what the caller must learn of.
        }
        throw BridgeError(kBryErrIo, bry::ErrorMessage(kBryErrIo, name_ + ": soubor databáze byl odstraněn, "
                                                                          "změny nebyly uloženy"));
    }
    bool retain = AnyPreservedResult();
    // Runs before the test for a transaction, so a COMMIT drops the statements of unpreserved
    // cursors even when none is open.
    EndForCursors(true);
    if (!transaction_)
        return;
    try {
        Status status;
        // commitRetaining makes the work permanent and leaves the transaction running, so the
        // pointer stays. A plain commit releases the interface, so the pointer must be cleared.
        if (retain) {
            transaction_->commitRetaining(&status);
        } else {
            transaction_->commit(&status);
            transaction_ = nullptr;
        }
        // Reached only on success. After a failed commit transaction_ and pending_ are as before,
        // so the caller can still roll back.
        pending_ = false;
    } catch (const Firebird::FbException& error) {
        throw ToBridgeError(FailureOf(error));
    }
}

// Works like Commit with the work undone, but differs on failure: the transaction is given up and
// pending_ cleared before the error is raised, so the next Transaction() can start a new one.
void FbDatabase::Rollback() {
    bool retain = AnyPreservedResult();
    EndForCursors(true);
    if (!transaction_)
        return;
    try {
        Status status;
        if (retain) {
            transaction_->rollbackRetaining(&status);
        } else {
            transaction_->rollback(&status);
            transaction_ = nullptr;
        }
        pending_ = false;
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(transaction_);  // the transaction is gone either way
        pending_ = false;
        throw ToBridgeError(FailureOf(error));
    }
}

// A catalogue query with text parameters whose one column is text.
std::vector<std::string> FbDatabase::CatalogueTexts(const char* sql, const std::vector<std::string>& params) {
    std::vector<std::string> texts;
    Status status;
    // Declared outside the try so that the releases at the end reach whatever had been obtained
    // when a call threw.
    Firebird::IMessageMetadata* input = nullptr;
    Firebird::IMessageMetadata* output = nullptr;
    Firebird::IStatement* statement = nullptr;
    Firebird::IResultSet* result = nullptr;
    try {
        Firebird::IMetadataBuilder* builder = Master()->getMetadataBuilder(&status, static_cast<unsigned>(params.size()));
        for (unsigned i = 0; i < params.size(); ++i) {
            // The low bit of the type code marks the parameter as nullable.
            builder->setType(&status, i, SQL_VARYING | 1);
            builder->setLength(&status, i, 252);
            builder->setCharSet(&status, i, 51);  // WIN1250, as the statements name them
        }
        input = builder->getMetadata(&status);
        builder->release();
        std::vector<unsigned char> in(input->getMessageLength(&status), 0);
        for (unsigned i = 0; i < params.size(); ++i) {
            // A varying value is a two-byte length followed by its bytes: "ORDERS" is stored as 6
            // and then six bytes. The length is cut to the 252 declared above, so the copy stays
            // inside the field.
            auto length = static_cast<uint16_t>(std::min<std::size_t>(params[i].size(), 252));
            unsigned char* at = in.data() + input->getOffset(&status, i);
            std::memcpy(at, &length, sizeof(length));
            std::memcpy(at + sizeof(length), params[i].data(), length);
        }
        // Length 0 means that the text ends at its null byte, and 3 is the dialect. Transaction()
        // may start the shared transaction here, without marking pending work.
        statement = attachment_->prepare(&status, Transaction(), 0, sql, 3, 0);
        output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> out(output->getMessageLength(&status), 0);
        result = statement->openCursor(&status, Transaction(), input, in.data(), output, 0);
        unsigned offset = output->getOffset(&status, 0);
        unsigned nullOffset = output->getNullOffset(&status, 0);
        while (result->fetchNext(&status, out.data()) == Firebird::IStatus::RESULT_OK) {
            // The null indicator is a 16-bit value, not 0 for a null. Such rows are left out, so
            // the list can be shorter than the result.
            if (*reinterpret_cast<int16_t*>(out.data() + nullOffset) != 0)
                continue;
            uint16_t length = 0;
            std::memcpy(&length, out.data() + offset, sizeof(length));
            texts.emplace_back(reinterpret_cast<const char*>(out.data() + offset + sizeof(length)), length);
        }
        // close and free release their interfaces on success, so the pointers are cleared to keep
        // the releases below from doing it again.
        result->close(&status);
        result = nullptr;
        statement->free(&status);
        statement = nullptr;
    } catch (const Firebird::FbException&) {
        // The catalogue answers nothing the bridge would need; it goes on without.
        texts.clear();
    }
    ReleaseQuietly(result);
    ReleaseQuietly(statement);
    ReleaseQuietly(output);
    ReleaseQuietly(input);
    return texts;
}

// An empty name is answered with 0 at once, without a query or a remembered entry.
int FbDatabase::DeclaredPrecision(const std::string& relation, const std::string& field) {
    if (relation.empty() || field.empty())
        return 0;
    std::string key = relation + "." + field;
    auto found = precisions_.find(key);
    if (found != precisions_.end())
        return found->second;
    std::vector<std::string> texts = CatalogueTexts(
        "SELECT CAST(F.RDB$FIELD_PRECISION AS VARCHAR(10)) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
        "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?",
        {relation, field});
    // The number comes as text, "15" giving 15. A null precision was skipped by CatalogueTexts, so
    // it gives 0 just as an unknown column does.
    int precision = texts.empty() ? 0 : std::atoi(texts[0].c_str());
    precisions_[key] = precision;
    return precision;
}

// The reference points into columns_. It survives the adding of other tables, as map entries do
// not move, but not the clearing in CommitStructure. The name is compared exactly, so it must be
// spelled as the catalogue stores it.
const std::vector<std::string>& FbDatabase::TableColumns(const std::string& table) {
    auto found = columns_.find(table);
    if (found != columns_.end())
        return found->second;
    return columns_[table] = CatalogueTexts(
               "SELECT CAST(TRIM(RDB$FIELD_NAME) AS VARCHAR(63)) FROM RDB$RELATION_FIELDS "
               "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION",
               {table});
}

// Goes from the constraint to its index and reads the segments in key order, which may differ from
// column order: a key on (B, A) gives B, A. The reference is valid as long as one from
// TableColumns.
const std::vector<std::string>& FbDatabase::PrimaryKey(const std::string& table) {
    auto found = primaryKeys_.find(table);
    if (found != primaryKeys_.end())
        return found->second;
    return primaryKeys_[table] = CatalogueTexts(
               "SELECT CAST(TRIM(S.RDB$FIELD_NAME) AS VARCHAR(63)) FROM RDB$RELATION_CONSTRAINTS C "
               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
               "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
               {table});
}

// The remembered answers go first, even when no transaction is open or the commit fails. The
// commit is retaining and skips EndForCursors, so cursors keep their statements; other work
// pending in the transaction is committed along with the change.
void FbDatabase::CommitStructure() {
    precisions_.clear();
    columns_.clear();
    primaryKeys_.clear();
    if (!transaction_)
        return;
    try {
        Status status;
        transaction_->commitRetaining(&status);
        pending_ = false;
    } catch (const Firebird::FbException& error) {
        throw ToBridgeError(FailureOf(error));
    }
}

void FbDatabase::SetIsolationLevel(int level) {
    isolation_ = level;
}

void FbDatabase::SetLockTimeout(int seconds) {
    lockTimeout_ = seconds;
}

// 0 stands for not asked yet; a number once read is kept for the life of the attachment.
unsigned FbDatabase::ConnectionId() {
    if (connectionId_ != 0)
        return connectionId_;
    const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
    unsigned char buffer[32] = {};
    try {
        Status status;
        attachment_->getInfo(&status, sizeof(items), items, sizeof(buffer), buffer);
    } catch (const Firebird::FbException& error) {
        throw ToBridgeError(FailureOf(error));
    }
    if (buffer[0] == isc_info_attachment_id) {
        // The answer is the item byte, a two-byte length with the low byte first, then the value
        // in the same byte order. Length bytes 4, 0 and value bytes 57, 0, 0, 0 give the number
        // 57.
        int length = isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 1), 2);
        connectionId_ = static_cast<unsigned>(isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 3),
                                                              static_cast<short>(length)));
    }
    return connectionId_;
}

void FbDatabase::CancelRunningStatement() {
    if (remote_) {
        CancelOnServer();
        return;
    }
    try {
        Status status;
        // Sent from the stopping thread; the statement then fails with an error in the thread that
        // runs it. It may also have ended just before, which the handler below lets pass.
        attachment_->cancelOperation(&status, fb_cancel_raise);
    } catch (const Firebird::FbException& error) {
        // Nothing running is no failure of the stop.
        FbFailure failure = FailureOf(error);
        for (long code : failure.Codes) {
            if (code == isc_nothing_to_cancel)
                return;
        }
        throw ToBridgeError(failure);
    }
}

// A server takes the cancel of a request at once from another attachment,
// while a cancel sent on the busy attachment itself waits behind the
// request: the stop deletes the running statement's monitoring row through
// an attachment of its own, with the login of this one.
void FbDatabase::CancelOnServer() {
    XpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    dpb.String(isc_dpb_user_name, user_);
    dpb.String(isc_dpb_password, password_);
    dpb.String(isc_dpb_lc_ctype, "WIN1250");
    dpb.Int(isc_dpb_sql_dialect, 3);
    // The number was asked for before the statement started: the busy
    // attachment answers nothing meanwhile.
    const std::string sql = "DELETE FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = " + std::to_string(connectionId_) +
                            " AND MON$STATE = 1";
    // Both start as null so that the handler can release whatever was reached, the transaction
    // before its attachment.
    Firebird::IAttachment* helper = nullptr;
    Firebird::ITransaction* transaction = nullptr;
    try {
        Status status;
        helper = Provider()->attachDatabase(&status, name_.c_str(), dpb.Length(), dpb.Buffer());
        // An empty parameter block asks for Firebird's default transaction; the settings of the
        // shared one play no part here.
        transaction = helper->startTransaction(&status, 0, nullptr);
        helper->execute(&status, transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
        transaction->commit(&status);
        transaction = nullptr;
        helper->detach(&status);
        helper = nullptr;
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(transaction);
        ReleaseQuietly(helper);
        throw ToBridgeError(FailureOf(error));
    }
}

}  // namespace fbbridge
