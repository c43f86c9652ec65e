/*
 * Wraps the dynamically loaded QZEther library and the single context it creates. Load creates the
 * context and Unload destroys it before releasing the library. Each query resolves its export by
 * name at call time. A query returns an empty string or 0 whenever the context, the loaded
 * configuration or the export is absent.
 */
#include "tags/qzetherlibrary.h"

#include <QDir>

namespace {
using CreateContext = void* (*)();
using DestroyContext = void (*)(void*);
using IsInitializedCall = int (*)(void*);
using NodeIdAtCall = int (*)(void*, int);
using NodeIpv4Call = int (*)(void*, int, char*, int);
using NodePortCall = int (*)(void*, int);
}  // namespace

CQZEtherLibrary::~CQZEtherLibrary()
{
    Unload();
}

bool CQZEtherLibrary::Load(const QString& folder)
{
    // IsLoaded means a context exists, so a second Load keeps the existing context rather than
    // making another.
    if (IsLoaded())
        return true;
    m_library = CPlcDriverLibrary::Load(QDir(folder).filePath(FileName()));
    const auto create = m_library.Resolve<CreateContext>("QZEther_CreateContext");
    m_context = create ? create() : nullptr;
    // A library without the create export, or one whose create returns null, is released at once,
    // leaving IsLoaded false.
    if (m_context == nullptr)
        m_library.Unload();
    return m_context != nullptr;
}

bool CQZEtherLibrary::IsInitialized() const
{
    const auto isInitialized = m_library.Resolve<IsInitializedCall>("QZEther_IsInitialized");
    return m_context != nullptr && isInitialized != nullptr && isInitialized(m_context) != 0;
}

QString CQZEtherLibrary::FirstPanelAddress() const
{
    const auto nodeIdAt = m_library.Resolve<NodeIdAtCall>("QZEther_GetNodeIdAt");
    const auto ipv4Of = m_library.Resolve<NodeIpv4Call>("QZEther_GetNodeIpv4");
    if (!IsInitialized() || nodeIdAt == nullptr || ipv4Of == nullptr)
        return {};
    // Sixteen bytes hold the longest dotted IPv4 text, fifteen characters, plus its terminator.
    char address[16] = {};
    // The first panel is the node at position 0. A zero return from the address call means there
    // is no address.
    if (!ipv4Of(m_context, nodeIdAt(m_context, 0), address, int(sizeof address)))
        return {};
    // This forces a terminator even if the library filled the whole buffer.
    address[sizeof address - 1] = '\0';
    return QString::fromLatin1(address);
}

quint16 CQZEtherLibrary::FirstPanelPort() const
{
    const auto nodeIdAt = m_library.Resolve<NodeIdAtCall>("QZEther_GetNodeIdAt");
    const auto portOf = m_library.Resolve<NodePortCall>("QZEther_GetNodePort");
    if (!IsInitialized() || nodeIdAt == nullptr || portOf == nullptr)
        return 0;
    const int port = portOf(m_context, nodeIdAt(m_context, 0));
    // A port outside 1 to 65535 is reported as 0, the same as having no panel.
    return port > 0 && port <= 0xFFFF ? quint16(port) : 0;
}

void CQZEtherLibrary::Unload()
{
    // The context is destroyed through the library's own export, so this must happen before the
    // library is unloaded.
    if (m_context != nullptr) {
        if (const auto destroy = m_library.Resolve<DestroyContext>("QZEther_DestroyContext"))
            destroy(m_context);
        m_context = nullptr;
    }
    m_library.Unload();
}
