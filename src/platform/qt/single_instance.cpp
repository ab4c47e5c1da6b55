// The single running instance over a per-user local socket, with a checked message format.
#include "platform/qt/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace quadrill {

namespace {

constexpr char kMagic[4] = {'Q', 'D', 'R', 'L'};
constexpr int kHeaderBytes = 8;
constexpr char kAck = 'A';

// The socket's file mode already keeps other users out; asking the kernel who is on the
// other end also covers a socket planted by someone else under our name.
bool PeerIsThisUser(qintptr fd) {
#ifdef SO_PEERCRED
  ucred cred{};
  socklen_t len = sizeof cred;
  if (fd < 0 || getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
#else
  return fd >= 0;
#endif
}

bool Answers(const QString &serverName) {
  QLocalSocket probe;
  probe.connectToServer(serverName);
  const bool alive = probe.waitForConnected(SingleInstance::kDefaultTimeoutMs);
  probe.abort();
  return alive;
}

bool IsRegularFile(const QString &path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

QString SingleInstance::DefaultServerName() {
  const uid_t uid = getuid();
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/')) {
    // Only a private folder of ours: anywhere else another user could take the name.
    struct stat st {};
    const QString path = QFile::decodeName(runtime) + QStringLiteral("/quadrill.socket");
    if (::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0 &&
        QFile::encodeName(path).size() < static_cast<qsizetype>(sizeof(sockaddr_un{}.sun_path)))
      return path;
  }
  return QStringLiteral("quadrill-%1").arg(uid);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOffOrListen(const QStringList &paths) {
  if (SendToRunning(serverName_, paths)) return true;
  Listen();
  return false;
}

QByteArray SingleInstance::EncodeMessage(const QStringList &absolutePaths) {
  QByteArray payload;
  for (const QString &p : absolutePaths) {
    payload += p.toUtf8();
    payload += '\0';
  }
  QByteArray message(kMagic, sizeof kMagic);
  const auto n = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) message += static_cast<char>((n >> (8 * i)) & 0xFF);
  return message + payload;
}

std::optional<QStringList> SingleInstance::ParsePayload(const QByteArray &payload) {
  if (payload.size() > kMaxPayloadBytes || (!payload.isEmpty() && !payload.endsWith('\0'))) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(payload);
  if (decoder.hasError()) return std::nullopt;
  QStringList parts = text.split(QChar(u'\0'));
  parts.removeLast();  // after the last terminator (or the whole of an empty payload)
  QStringList paths;
  for (const QString &p : parts) {
    if (p.isEmpty()) return std::nullopt;
    // Relative paths would be resolved against our folder, not the sender's.
    if (p.startsWith(u'/') && IsRegularFile(p)) paths << QDir::cleanPath(p);
  }
  return paths;
}

bool SingleInstance::SendToRunning(const QString &serverName, const QStringList &paths, int timeoutMs) {
  QStringList absolute;
  for (const QString &p : paths) absolute << QFileInfo(p).absoluteFilePath();
  const QByteArray message = EncodeMessage(absolute);
  if (message.size() > kHeaderBytes + kMaxPayloadBytes) return false;

  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(timeoutMs) || !PeerIsThisUser(socket.socketDescriptor())) return false;
  socket.write(message);
  socket.waitForBytesWritten(timeoutMs);
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  char answer = 0;
  return socket.getChar(&answer) && answer == kAck;
}

bool SingleInstance::IsListening() const {
  return server_ && server_->isListening();
}

void SingleInstance::StopListening() {
  // close() removes the socket file too, so a later start finds no one to hand off to.
  if (server_) server_->close();
}

bool SingleInstance::Listen() {
  if (IsListening()) return true;
  if (!server_) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  }
  // QLocalServer with access options binds elsewhere and renames the socket into place,
  // which would silently replace a live instance's socket: ask first.
  if (Answers(serverName_)) return false;
  QLocalServer::removeServer(serverName_);
  return server_->listen(serverName_);
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setProperty("quadrillBuffer", QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    // A sender that stalls must not hold the connection for ever.
    QTimer::singleShot(kDefaultTimeoutMs * 2, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void SingleInstance::OnReadyRead(QLocalSocket *socket) {
  const auto reject = [socket] {
    socket->abort();
    socket->deleteLater();
  };
  QByteArray buffer = socket->property("quadrillBuffer").toByteArray();
  // Never read more than the largest message plus one byte that proves it too long.
  buffer += socket->read(kHeaderBytes + kMaxPayloadBytes + 1 - buffer.size());
  if (!QByteArray(kMagic, sizeof kMagic).startsWith(buffer.left(sizeof kMagic))) return reject();
  if (buffer.size() < kHeaderBytes) {
    socket->setProperty("quadrillBuffer", buffer);
    return;
  }
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[4 + i])) << (8 * i);
  if (length > static_cast<uint32_t>(kMaxPayloadBytes)) return reject();
  const qsizetype total = kHeaderBytes + static_cast<qsizetype>(length);
  if (buffer.size() > total || (buffer.size() == total && socket->bytesAvailable() > 0)) return reject();
  if (buffer.size() < total) {
    socket->setProperty("quadrillBuffer", buffer);
    return;
  }
  const std::optional<QStringList> paths = ParsePayload(buffer.mid(kHeaderBytes));
  if (!paths) return reject();
  socket->setProperty("quadrillBuffer", QByteArray());
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  socket->putChar(kAck);
  socket->disconnectFromServer();
  emit filesReceived(*paths);
}

}  // namespace quadrill
