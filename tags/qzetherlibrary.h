#pragma once

#include <QString>
#include <QtGlobal>

#include "tags/plcdriverlibrary.h"

// The Ethernet configuration library of the QZEther option card
// ("QZEther.so" in the program folder) and the one context the
// configuration-library drivers are given.
class CQZEtherLibrary final {
public:
    CQZEtherLibrary() = default;
    ~CQZEtherLibrary();
    CQZEtherLibrary(const CQZEtherLibrary&) = delete;
    CQZEtherLibrary& operator=(const CQZEtherLibrary&) = delete;

    static QString FileName() { return QStringLiteral("QZEther.so"); }

    // Loads the library from folder and creates the context; true when both worked.
    bool Load(const QString& folder);
    bool IsLoaded() const { return m_context != nullptr; }
    void* Context() const { return m_context; }
    // Whether a configuration was loaded into the context.
    bool IsInitialized() const;
    // The IPv4 address of the first panel of the configuration; empty without one.
    QString FirstPanelAddress() const;
    // Its TCP port; 0 without one.
    quint16 FirstPanelPort() const;
    void Unload();

private:
    CPlcDriverLibrary m_library;
    void* m_context = nullptr;
};
