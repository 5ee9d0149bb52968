/*
 * Gives each persistent object an owner and a lock, taking the owner's lock or making its own when
 * none is passed. The base table is empty, and InitDefaults applies whichever table the object's
 * dynamic class returns.
 */
#include "DKPersistent.h"

#include "DKProperties.h"

#include <stdexcept>
#include <typeinfo>

TDKPersistent::TDKPersistent(TDKPersistent* owner, IDKLock* lock) : Owner(owner), Lock(lock) {
    if (!Lock && Owner)
        Lock = &Owner->GetLock();
    if (!Lock) {
        OwnLock = std::make_unique<TDKLock>();
        Lock = OwnLock.get();
    }
}

TDKPersistent::~TDKPersistent() = default;

void TDKPersistent::Assign(const TDKPersistent& source) {
    // A class that can copy state overrides this; the base refuses and names both dynamic types.
    throw std::invalid_argument(std::string("Cannot assign a ") + typeid(source).name() + " to a " +
                                typeid(*this).name());
}

const TDKClassProperties& TDKPersistent::Properties() {
    static const TDKClassProperties table("TDKPersistent", nullptr);
    return table;
}

const TDKClassProperties& TDKPersistent::GetProperties() const {
    return Properties();
}

void TDKPersistent::InitDefaults() {
    GetProperties().InitDefaults(*this);
}
