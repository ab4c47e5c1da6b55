// SingleInstance: hands the command line's files to a running instance, or becomes the one that receives them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quadrill {

// Message on the socket: "QDRL", a little-endian uint32 payload length, then the payload:
// UTF-8 absolute paths, each followed by a NUL. The receiver answers one byte 'A' when it
// took the message, and closes the connection without an answer otherwise.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxPayloadBytes = 64 * 1024;
  static constexpr int kDefaultTimeoutMs = 3000;

  // The user's own socket: in $XDG_RUNTIME_DIR when it is usable, else a name holding
  // the user id in the temporary folder.
  static QString DefaultServerName();

  explicit SingleInstance(QString serverName = DefaultServerName(), QObject *parent = nullptr);
  ~SingleInstance() override;

  // At start-up: true when a running instance took `paths` (the caller should quit);
  // otherwise starts listening and returns false, whether or not listening worked.
  bool HandOffOrListen(const QStringList &paths);

  // Sends `paths` (made absolute against the current folder) to the instance listening
  // under `serverName`; true once it acknowledged them. Blocking and usable from any
  // thread, because it runs before any event loop.
  static bool SendToRunning(const QString &serverName, const QStringList &paths, int timeoutMs = kDefaultTimeoutMs);

  // Listens for later instances; a socket left behind by a crashed instance is replaced,
  // one that still answers is not. False when listening failed.
  bool Listen();
  bool IsListening() const;
  // Stops taking files, as soon as the program starts to close: a later start must open its
  // file itself, not hand it to an instance on its way out.
  void StopListening();

  // The paths of a received message that are absolute paths of existing regular files,
  // cleaned; nothing when the payload is not a well-formed message body.
  static std::optional<QStringList> ParsePayload(const QByteArray &payload);
  static QByteArray EncodeMessage(const QStringList &absolutePaths);

 signals:
  // A later instance was started with these files (possibly none: it wants attention).
  void filesReceived(const QStringList &paths);

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket *socket);

  QString serverName_;
  QLocalServer *server_ = nullptr;
};

}  // namespace quadrill
