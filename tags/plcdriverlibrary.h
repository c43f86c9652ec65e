#pragma once

#include <QString>

// One loaded shared library. Owns the handle: unloaded when destroyed unless
// Unload was called first. Move-only.
class CPlcDriverLibrary final {
public:
    CPlcDriverLibrary() = default;
    ~CPlcDriverLibrary();
    CPlcDriverLibrary(CPlcDriverLibrary&& other) noexcept;
    CPlcDriverLibrary& operator=(CPlcDriverLibrary&& other) noexcept;
    CPlcDriverLibrary(const CPlcDriverLibrary&) = delete;
    CPlcDriverLibrary& operator=(const CPlcDriverLibrary&) = delete;

    // Loads the library at path; on failure the reason is in ErrorText().
    static CPlcDriverLibrary Load(const QString& path);

    bool IsLoaded() const { return m_handle != nullptr; }
    // The handle a driver is given as its own instance.
    void* Handle() const { return m_handle; }
    const QString& Path() const { return m_path; }
    const QString& ErrorText() const { return m_error; }

    // The export name as the typed function pointer F; null when missing.
    template <typename F>
    F Resolve(const char* name) const
    {
        return reinterpret_cast<F>(ResolveSymbol(name));
    }

    // false when the system refused to unload it.
    bool Unload();

private:
    void* ResolveSymbol(const char* name) const;

    void* m_handle = nullptr;
    QString m_path;
    QString m_error;
};
