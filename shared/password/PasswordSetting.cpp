/*
 * Checks and stores program passwords kept as salted SHA-256 values in INI settings.
 * FindPasswordSetting maps a program name to one of the two settings; IsStoredPassword reads that
 * setting's key and either compares the entry with the default or re-hashes it under the stored
 * salt; StorePassword writes a fresh salt through PasswordHash. No state is kept beyond the INI
 * files.
 */
#include "shared/password/PasswordSetting.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace shared {

const TPasswordSetting kAccrualAdminPassword{"VM8800.INI", "Administrator", "Password Hash", "2831"};
const TPasswordSetting kTableViewerPassword{"tblview32.ini", "tblview32", "Password Hash", "PELORAX"};

namespace {

// Compares without stopping at the first difference, so the time taken says nothing about the stored form.
bool SameBytes(const std::string& a, const std::string& b) {
    // Only a length mismatch returns early; equal-length inputs always run the whole loop.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

const TPasswordSetting* FindPasswordSetting(const std::string& program) {
    for (const TPasswordSetting* setting : {&kAccrualAdminPassword, &kTableViewerPassword}) {
        std::string name = setting->iniFile;
        // Drops the extension, so "VM8800.INI" gives "VM8800" before win::SameName compares it
        // with program.
        name = name.substr(0, name.rfind('.'));
        if (win::SameName(name, program)) return setting;
    }
    return nullptr;
}

std::string PasswordHash(const std::string& salt, const std::string& password) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(salt + password), QCryptographicHash::Sha256);
    // The salt leads the stored form so IsStoredPassword can split it off at the first colon;
    // salts from StorePassword are hex and hold no colon.
    return salt + ":" + digest.toHex().toStdString();
}

bool IsStoredPassword(const TPasswordSetting& setting, const std::string& entered) {
    const std::string stored = win::TIniFile(setting.iniFile).ReadString(setting.section, setting.key, "");
    const std::size_t colon = stored.find(':');
    // An empty key, or a value without a colon, means no stored form, so the default password is
    // in force.
    if (stored.empty() || colon == std::string::npos) return SameBytes(entered, setting.defaultPassword);
    // Re-hashes the entry under the stored salt and compares the whole stored form, salt included.
    return SameBytes(PasswordHash(stored.substr(0, colon), entered), stored);
}

void StorePassword(const TPasswordSetting& setting, const std::string& password) {
    QByteArray salt(16, '\0');
    // Sixteen bytes from the system generator become a 32-character hex salt.
    for (char& c : salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    win::TIniFile(setting.iniFile)
        .WriteString(setting.section, setting.key, PasswordHash(salt.toHex().toStdString(), password));
}

}  // namespace shared
