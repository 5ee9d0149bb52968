#pragma once
// Base of every persistent object: an owner and the lock whose setters its properties use.
// Thread contract: UI thread for property changes; the lock guards what other threads may read.

#include "DKLock.h"

#include <functional>
#include <memory>

class TDKClassProperties;

class TDKPersistent {
public:
    // Without a lock the object shares its owner's, or makes its own when it has no owner.
    explicit TDKPersistent(TDKPersistent* owner = nullptr, IDKLock* lock = nullptr);
    virtual ~TDKPersistent();
    TDKPersistent(const TDKPersistent&) = delete;
    TDKPersistent& operator=(const TDKPersistent&) = delete;

    TDKPersistent* GetOwner() const { return Owner; }
    IDKLock& GetLock() const { return *Lock; }
    TDKBasicLock& GetSetter() const { return Lock->GetSetter(); }

    // Copies the published state of another object of a compatible class.
    virtual void Assign(const TDKPersistent& source);

    // The published properties of this class (DKProperties.h). A class with properties of its own
    // defines a static Properties() and overrides GetProperties() to return it.
    static const TDKClassProperties& Properties();
    virtual const TDKClassProperties& GetProperties() const;

    // Gives every published property its default. The constructor of each class with a table calls
    // it last; reading a form calls it before applying the form.
    virtual void InitDefaults();

    // Runs on the root object before a form is read into it.
    virtual void Loading() {}
    // Runs after a form was read into the object, to resolve what refers to other objects (on
    // the root also when reading failed, so that it leaves its loading state).
    virtual void Loaded() {}

private:
    TDKPersistent* Owner;
    std::unique_ptr<IDKLock> OwnLock;
    IDKLock* Lock;
};

// A persistent object that tells its owner about changes through OnChange.
class TDKPersistentNotify : public TDKPersistent {
public:
    using TDKPersistent::TDKPersistent;

    std::function<void(TDKPersistentNotify*)> OnChange;

protected:
    // The change action of this object's setters.
    virtual void Changed() {
        if (OnChange)
            OnChange(this);
    }
    auto ChangeAction() {
        return [this] { Changed(); };
    }
};
