#include "platform/serialportchannel.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

bool IsResent(int status)
{
    return status == kCommChecksumError || status == kCommTimeOut;
}

// The line is gone for good (an unplugged adapter, a hung-up terminal), not
// merely garbled; opening again is the only way on.
bool HasHungUp(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool SetRaw9600(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // HUPCL drops DTR on close, which also hangs up a modem left connected.
    settings.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // With O_NONBLOCK, VMIN 1 makes an empty read EAGAIN rather than 0, so 0 stays end of file.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, B9600) != 0 || ::cfsetospeed(&settings, B9600) != 0)
        return false;
    if (::tcsetattr(fd, TCSANOW, &settings) != 0)
        return false;
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

}  // namespace

CSerialPortChannel::CSerialPortChannel(FrameTimeouts timeouts) : m_timeouts(timeouts) {}

int CSerialPortChannel::Open(const CommEndpoint& endpoint)
{
    Close();
    m_link.ClearInterrupt();
    UniqueFd device;
    const int status = OpenDevice(endpoint.portName, device);
    if (status == kCommSuccess)
        m_link.Attach(std::move(device));
    return status;
}

void CSerialPortChannel::Close()
{
    m_link.Detach();
}

bool CSerialPortChannel::IsOpen() const
{
    return m_link.IsAttached();
}

CommReply CSerialPortChannel::Exchange(const CommRequest& request, quint32 /*replyCapacity*/,
                                       CCommTransfer& transfer)
{
    if (!m_link.IsAttached())
        return CommReply{kCommTransmitError, {}, QStringLiteral("The serial port is not open.")};
    return ExchangeWithResends(m_link, request, m_timeouts, transfer);
}

void CSerialPortChannel::Interrupt()
{
    m_link.Interrupt();
}

QString CSerialPortChannel::DevicePath(const QString& portName)
{
    if (portName.startsWith(QLatin1Char('/')))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

int CSerialPortChannel::OpenDevice(const QString& portName, UniqueFd& device)
{
    if (portName.trimmed().isEmpty())
        return kCommPortOpenFailed;
    const QByteArray path = DevicePath(portName).toLocal8Bit();
    UniqueFd opened(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!opened.IsValid())
        return errno == EBUSY || errno == EACCES ? kCommPortInUse : kCommPortOpenFailed;
    // TIOCEXCL keeps out later openers but lets root through; the lock stops
    // those too, and programs that look for it.
    if (::flock(opened.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? kCommPortInUse : kCommPortOpenFailed;
    if (::ioctl(opened.Get(), TIOCEXCL) != 0 || !SetRaw9600(opened.Get()))
        return kCommPortOpenFailed;
    device = std::move(opened);
    return kCommSuccess;
}

CommReply CSerialPortChannel::ExchangeWithResends(CFrameLink& line, const CommRequest& request,
                                                  const FrameTimeouts& timeouts,
                                                  CCommTransfer& transfer)
{
    CommReply reply;
    for (int attempt = 0; attempt <= kResends; ++attempt) {
        // The rest of an earlier, late or damaged answer must not pass for this one.
        ::tcflush(line.Descriptor(), TCIFLUSH);
        reply = line.Exchange(request, timeouts, true, transfer);
        if (!IsResent(reply.status) || transfer.IsAborted())
            break;
    }
    if (reply.status == kCommTransmitError && HasHungUp(line.Descriptor()))
        line.Detach();
    return reply;
}
