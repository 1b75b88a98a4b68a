// installation-summary: prints what an installation holds, for the demo run without a display: where the
// data and the programs are, who is logged in, and every table of the dictionary with its row count.
//
//   installation-summary        (the installation under HORALIS_ROOT)
//
// Ends with status 0, or prints the error and ends with status 1.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace {

std::string Profile(const char* file, const char* section, const char* key) {
    return win::GetPrivateProfileString(section, key, "", 260, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: installation-summary   (the installation under HORALIS_ROOT)\n");
        return 2;
    }
    if (win::ReportMissingInstallation("installation-summary")) return 1;
    try {
        std::printf("Installation root   %s\n", win::InstallationRoot().c_str());
        std::printf("Data directory      %s\n", Profile("ODBC.INI", "Time & Attendance", "DataDirectory").c_str());
        std::printf("Programs' home      %s\n", Profile("ODBC.INI", "Time & Attendance", "DataDirectory2").c_str());
        std::printf("Logged-in user      %s\n", Profile("HORALIS.INI", "Log In", "User ID").c_str());
        std::printf("Suite menu title    %s\n", Profile("VM1000.ini", "Menu", "title").c_str());
        db::TtbDatabase database;
        database.SetDatabaseName("Time & Attendance");
        database.Open();
        long long total = 0;
        std::printf("\n%-28s %10s\n", "Table", "Rows");
        for (const std::string& name : database.GetTableNames()) {
            db::TtbTable table;
            table.SetDatabaseName("Time & Attendance");
            table.SetTableName(name);
            table.SetReadOnly(true);
            table.Open();
            const int rows = table.RecordCount();
            table.Close();
            total += rows;
            std::printf("%-28s %10d\n", name.c_str(), rows);
        }
        std::printf("%-28s %10lld\n", "(all tables)", total);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "installation-summary: %s\n", e.what());
        return 1;
    }
}
