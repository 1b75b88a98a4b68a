#include "accruals/engine/AcrlAdminPassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/win/IniFile.h"

namespace accruals {

namespace {

const char* const kIniFile = "VM8800.INI";
const char* const kSection = "Administrator";
const char* const kKey = "Password Hash";
const char* const kDefaultPassword = "2831";

// Compares without stopping at the first difference, so the time taken says nothing about the hash.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::string AdminPasswordHash(const std::string& salt, const std::string& password)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(salt + password),
                                                       QCryptographicHash::Sha256);
    return salt + ":" + digest.toHex().toStdString();
}

bool IsAdminPassword(const std::string& entered)
{
    const std::string stored = win::TIniFile(kIniFile).ReadString(kSection, kKey, "");
    const std::size_t colon = stored.find(':');
    if (stored.empty() || colon == std::string::npos)
        return SameText(entered, kDefaultPassword);
    return SameText(AdminPasswordHash(stored.substr(0, colon), entered), stored);
}

void SetAdminPassword(const std::string& password)
{
    QByteArray salt(16, '\0');
    for (char& c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    win::TIniFile(kIniFile).WriteString(kSection, kKey, AdminPasswordHash(salt.toHex().toStdString(), password));
}

}  // namespace accruals
