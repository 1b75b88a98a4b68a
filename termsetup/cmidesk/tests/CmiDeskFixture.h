// A small installation for the CMI application editor: the company row of SYS_CONFIG, employees with
// their BaseRate (a non-zero integer part marks a supervisor), and some rows of the code tables whose
// counts the editor proposes as table sizes.
#pragma once

#include <string>
#include <vector>

#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace termsetup::testing {

struct CmiDeskData {
    std::vector<std::string> company{"ACME"};  // SYS_CONFIG rows' CompName
    std::vector<double> baseRates;             // one EMP_MASTER row each
    int jobs = 0, departments = 0, costCenters = 0, payCodes = 0;
};

inline void InstallCmiDesk(const CmiDeskData& data) {
    fixture::InstallationOptions options;
    for (const char* table : {"SYS_CONFIG", "EMP_MASTER", "JOB_CLASS", "DEPARTMENT", "CST_CENTER", "PAY_CODE"})
        options.tables.push_back(fixture::Catalogue::Instance().Table(table));
    fixture::Installation inst(options);
    for (const std::string& company : data.company) inst.Table("SYS_CONFIG").Text("CompName", company).Post();
    int employee = 0;
    for (double rate : data.baseRates)
        inst.Table("EMP_MASTER").Text("EmpNo", "E" + std::to_string(++employee)).Number("BaseRate", rate).Post();
    for (int i = 1; i <= data.jobs; ++i) inst.Table("JOB_CLASS").Text("JobClass", "J" + std::to_string(i)).Post();
    for (int i = 1; i <= data.departments; ++i) inst.Table("DEPARTMENT").Text("DeptNo", "D" + std::to_string(i)).Post();
    for (int i = 1; i <= data.costCenters; ++i)
        inst.Table("CST_CENTER").Text("CostCenter", "C" + std::to_string(i)).Post();
    for (int i = 1; i <= data.payCodes; ++i)
        inst.Table("PAY_CODE").Integer("OrderNo", i).Text("PayCode", "P" + std::to_string(i)).Post();
}

}  // namespace termsetup::testing
