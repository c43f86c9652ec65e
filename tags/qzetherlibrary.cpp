#include "tags/qzetherlibrary.h"

#include <QDir>

namespace {
using CreateContext = void* (*)();
using DestroyContext = void (*)(void*);
using IsInitializedCall = int (*)(void*);
}  // namespace

CQZEtherLibrary::~CQZEtherLibrary()
{
    Unload();
}

bool CQZEtherLibrary::Load(const QString& folder)
{
    if (IsLoaded())
        return true;
    m_library = CPlcDriverLibrary::Load(QDir(folder).filePath(FileName()));
    const auto create = m_library.Resolve<CreateContext>("QZEther_CreateContext");
    m_context = create ? create() : nullptr;
    if (m_context == nullptr)
        m_library.Unload();
    return m_context != nullptr;
}

bool CQZEtherLibrary::IsInitialized() const
{
    const auto isInitialized = m_library.Resolve<IsInitializedCall>("QZEther_IsInitialized");
    return m_context != nullptr && isInitialized != nullptr && isInitialized(m_context) != 0;
}

void CQZEtherLibrary::Unload()
{
    if (m_context != nullptr) {
        if (const auto destroy = m_library.Resolve<DestroyContext>("QZEther_DestroyContext"))
            destroy(m_context);
        m_context = nullptr;
    }
    m_library.Unload();
}
