#pragma once

#include <QString>
#include <QStringList>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "tags/plcdlllist.h"

// What one look through the driver folder found.
struct PlcDriverScanResult {
    std::vector<PLC_DLL_LIST> drivers;  // sorted, grouped by manufacturer
    QStringList unloadFailures;         // libraries the system would not unload
    QStringList skipped;                // "file: reason" for libraries that are not drivers
};

// The drivers installed beside the program. The folder is looked through
// once per run, on a background thread started at start-up; the first
// question about the drivers waits for it.
class CPlcDriverCatalog final {
public:
    CPlcDriverCatalog() = default;
    ~CPlcDriverCatalog();
    CPlcDriverCatalog(const CPlcDriverCatalog&) = delete;
    CPlcDriverCatalog& operator=(const CPlcDriverCatalog&) = delete;

    // Starts the scan of folder unless one was started already.
    void StartScan(const QString& folder);
    bool ScanStarted() const { return m_started; }

    // The drivers found (waits for the scan). Libraries that would not
    // unload are reported once; reportNone shows M14 when there are none.
    const std::vector<PLC_DLL_LIST>& Drivers(bool reportNone = false);
    const PlcDriverScanResult& Result();

    const PLC_DLL_LIST* Find(PlcIdentifier identifier);
    // By driver name or library file name (without ".so"), ignoring case.
    const PLC_DLL_LIST* FindByName(const QString& name);
    // Drivers grouped under their manufacturer's group name, each group sorted.
    std::map<QString, std::vector<PLC_DLL_LIST>> GroupedByManufacturer();

    // Looks through folder now, on the calling thread.
    static PlcDriverScanResult Scan(const QString& folder);
    // Libraries that live beside drivers but are not drivers.
    static bool IsExcluded(const QString& fileName);

private:
    void Wait();

    bool m_started = false;
    std::future<PlcDriverScanResult> m_pending;
    std::optional<PlcDriverScanResult> m_result;
    bool m_reportedNone = false;
};
