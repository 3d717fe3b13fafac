#pragma once

#include <QCoroTask>
#include <QString>

// What a read of the Secret Service (gnome-keyring and others) can see. The keychain library reads
// it through libsecret, which gives out only unlocked items: in a locked collection a stored entry
// reads as "not found", and a removal removes nothing and reports no error. The service itself
// still tells the two apart over D-Bus, and is asked here without prompting anyone.
namespace SecretServiceView {

// Whether the entry the keychain library files for `key` under `service` may lie in the Secret
// Service where a read cannot see it: the service lists a locked item of that key, its default
// collection (where the library files entries) is locked, or it does not answer. False where no
// Secret Service runs: KWallet, the other keyring, reports a wallet it cannot open as a failure.
QCoro::Task<bool> mayHide(QString service, QString key);

} // namespace SecretServiceView
