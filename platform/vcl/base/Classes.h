#pragma once
// Objects, components with owners and names, string lists and events.

#include "SysExceptions.h"
#include "VclTypes.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The class name as the system spells it ("TButton", "TfrmTalk"), without namespaces.
    std::string ClassName() const;
    bool ClassNameIs(const std::string& name) const;

    // Run by Create<T> after the constructor, and by Free before the destructor,
    // while the whole object still exists.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

    // BeforeDestruction, then delete.
    void Free();
};

// Frees the object and clears the pointer; nothing for a null pointer.
template <class T>
void FreeAndNil(T*& object) {
    T* o = object;
    object = nullptr;
    if (o)
        o->Free();
}

struct TObjectDeleter {
    void operator()(TObject* object) const noexcept;
};
template <class T>
using TUniquePtr = std::unique_ptr<T, TObjectDeleter>;

// Creates an object as the class library does: constructor, then AfterConstruction.
template <class T, class... A>
T* Create(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        object->Free();
        throw;
    }
    return object;
}
template <class T, class... A>
TUniquePtr<T> CreateUnique(A&&... args) {
    return TUniquePtr<T>(Create<T>(std::forward<A>(args)...));
}

class EComponentError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member function as an event handler: OnClick = Handler(this, &TfrmX::btnClick).
template <class C, class R, class... A>
std::function<R(A...)> Handler(C* object, R (C::*method)(A...)) {
    return [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
}

class TPersistent : public TObject {
public:
    // Copies the state of source; EConvertError-like failure when the kinds do not match.
    virtual void Assign(const TPersistent* source);
};

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFreeNotification };
using TComponentState = TSet<TComponentStateItem>;
enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // EComponentError for a name that is no identifier or that the owner holds already.
    virtual void SetName(const std::string& name);
    long Tag() const { return FTag; }
    void SetTag(long tag) { FTag = tag; }
    TComponentState ComponentState() const { return FComponentState; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
    int ComponentIndex() const;
    // The owned component of that name (case ignored), or null.
    TComponent* FindComponent(const std::string& name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last first.
    void DestroyComponents();

    // Asks to be told (Notification opRemove) when component is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    void BeforeDestruction() override;
    void AfterConstruction() override;

    // True until the component starts being freed; for TComponentRef.
    std::shared_ptr<const bool> AliveToken() const;

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // Runs once after the owner's creation has set every designed property.
    virtual void Loaded();
    // Stores the name as given, without the checks of SetName.
    void ChangeName(const std::string& name) { FName = name; }
    // Marks this and its owned components as being destroyed.
    void Destroying();
    void SetComponentStateItem(TComponentStateItem item, bool on);

private:
    void LoadedTree();
    TComponent* FOwner = nullptr;
    std::string FName;
    long FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    mutable std::shared_ptr<bool> FAlive;
};

// A handle to a component that reads null once the component starts being
// freed: code that lets messages run (or calls out) checks it afterwards.
template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    TComponentRef(T* component)  // NOLINT: a handle stands where the pointer stood
        : FComponent(component), FAlive(component ? component->AliveToken() : nullptr) {}
    T* Get() const { return FAlive && *FAlive ? FComponent : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* FComponent = nullptr;
    std::shared_ptr<const bool> FAlive;
};

// An abstract list of texts, each with an object.
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void InsertObject(int index, const std::string& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* object);
    void AddStrings(const TStrings& strings);
    virtual int IndexOf(const std::string& s) const;
    int IndexOfObject(const TObject* object) const;
    virtual void Exchange(int a, int b);
    void Move(int from, int to);

    std::string Strings(int index) const { return Get(index); }
    std::string operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }

    // The lines joined, each followed by CR LF.
    virtual std::string Text() const;
    // Splits at CR LF, LF CR, CR or LF.
    virtual void SetText(const std::string& text);
    std::string CommaText() const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void Assign(const TPersistent* source) override;

protected:
    virtual void SetUpdateState(bool /*updating*/) {}
    [[noreturn]] void Error(const std::string& message, int index) const;

private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& s) override;
    void InsertObject(int index, const std::string& s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    int IndexOf(const std::string& s) const override;
    void Exchange(int a, int b) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool on);
    // Binary search of a sorted list; index is where s is or would go.
    bool Find(const std::string& s, int& index) const;
    void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();
    int CompareStrings(const std::string& a, const std::string& b) const;

private:
    void CheckIndex(int index, bool forInsert = false) const;
    struct Item {
        std::string Text;
        TObject* Object = nullptr;
    };
    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

class EThread : public Exception {
public:
    using Exception::Exception;
};

using TThreadMethod = std::function<void()>;

// A thread of the program: Execute runs on a thread of its own. Create it with
// Create<T> (or call Start), as a thread not created suspended starts once
// its whole object exists. The main thread does all window work; a thread
// hands work to it with Synchronize.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    // Freeing a running thread terminates it and waits for it (a thread
    // freeing itself does not wait).
    ~TThread() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Starts a thread created suspended; EThread when it runs already.
    void Start();
    void Resume() { Start(); }
    // Asks Execute to end; Execute looks at Terminated.
    void Terminate() { FTerminated = true; }
    // Waits until Execute has ended and OnTerminate has run, and returns
    // ReturnValue. On the main thread, Synchronize calls of the thread run
    // meanwhile. EThread for a thread that frees itself or waits for itself.
    int WaitFor();

    bool Terminated() const { return FTerminated; }
    bool Finished() const { return FFinished; }
    bool Suspended() const { return !FStarted; }
    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    // The object frees itself after Execute and OnTerminate.
    void SetFreeOnTerminate(bool on) { FFreeOnTerminate = on; }
    std::thread::id ThreadID() const { return FThreadId; }
    // The exception that ended Execute, or null.
    std::exception_ptr FatalException() const { return FFatalException; }

    // Runs on the main thread after Execute, through Synchronize.
    TNotifyEvent OnTerminate;

    // Runs method on the main thread and waits for it; on the main thread it
    // runs at once. An exception of method comes back to the caller.
    static void Synchronize(TThread* thread, const TThreadMethod& method);

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();
    void Synchronize(const TThreadMethod& method) { Synchronize(this, method); }
    int ReturnValue() const { return FReturnValue; }
    void SetReturnValue(int value) { FReturnValue = value; }

private:
    void Run();
    void WaitForEnd() noexcept;
    std::thread FThread;
    std::thread::id FThreadId;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FFinished = false;
    bool FStarted = false;
    bool FCreateSuspended;
    std::atomic<bool> FFreeOnTerminate = false;
    int FReturnValue = 0;
    std::exception_ptr FFatalException;
};

// The thread that runs the windows and the message queue.
std::thread::id MainThreadID();
bool IsMainThread();
// Runs the Synchronize calls that wait, on the main thread; true when one ran.
// The message loop runs them by itself; code that blocks the main thread in a
// loop of its own calls this.
bool CheckSynchronize();
