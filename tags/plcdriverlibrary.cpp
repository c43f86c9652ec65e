/*
 * Wraps dlopen, dlsym and dlclose around one driver library. Load opens the library with every
 * symbol bound at once and keeps the dlerror text on failure. Unload closes the library and clears
 * the handle. A move hands the handle over and nulls the source, so only one object ever closes
 * it.
 */
#include "tags/plcdriverlibrary.h"

#include <dlfcn.h>

#include <utility>

CPlcDriverLibrary::~CPlcDriverLibrary()
{
    Unload();
}

CPlcDriverLibrary::CPlcDriverLibrary(CPlcDriverLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error))
{
}

CPlcDriverLibrary& CPlcDriverLibrary::operator=(CPlcDriverLibrary&& other) noexcept
{
    if (this != &other) {
        // The library already held is closed first; otherwise it would stay open with no owner
        // once the other handle replaces it.
        Unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

CPlcDriverLibrary CPlcDriverLibrary::Load(const QString& path)
{
    CPlcDriverLibrary library;
    library.m_path = path;
    // RTLD_LOCAL: drivers export the same names; each keeps its own.
    library.m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (library.m_handle == nullptr) {
        const char* reason = dlerror();
        library.m_error = QString::fromLocal8Bit(reason ? reason : "unknown error");
    }
    return library;
}

bool CPlcDriverLibrary::Unload()
{
    if (m_handle == nullptr)
        return true;
    const bool unloaded = dlclose(m_handle) == 0;
    // Cleared even when dlclose fails, so the destructor never closes the same handle a second
    // time.
    m_handle = nullptr;
    return unloaded;
}

void* CPlcDriverLibrary::ResolveSymbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
