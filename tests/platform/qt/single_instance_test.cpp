// The single running instance: hand-off between two instances and the checks on what arrives.
#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <future>

using namespace quadrill;

namespace {

// The sending side blocks, so it runs on its own thread while this one serves.
template <typename T>
T ServeUntilReady(std::future<T> &f) {
  QElapsedTimer t;
  t.start();
  while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && t.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return f.get();
}

// Sends raw bytes and reports whether the receiver acknowledged them.
bool SendRaw(const QString &server, const QByteArray &bytes) {
  auto f = std::async(std::launch::async, [server, bytes] {
    QLocalSocket s;
    s.connectToServer(server);
    if (!s.waitForConnected(5000)) return false;
    s.write(bytes);
    s.waitForBytesWritten(5000);
    while (s.state() == QLocalSocket::ConnectedState && s.bytesAvailable() < 1) s.waitForReadyRead(5000);
    char c = 0;
    return s.getChar(&c) && c == 'A';
  });
  return ServeUntilReady(f);
}

QByteArray Message(const QByteArray &payload, uint32_t declared) {
  QByteArray m("QDRL");
  for (int i = 0; i < 4; ++i) m += static_cast<char>((declared >> (8 * i)) & 0xFF);
  return m + payload;
}
QByteArray Message(const QByteArray &payload) {
  return Message(payload, static_cast<uint32_t>(payload.size()));
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    server_ = dir_.filePath("s");
    for (const char *name : {"a b \"c\".jcd", "Кроссворд.jc"}) {
      QFile f(dir_.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      files_ << f.fileName();
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  }

  QTemporaryDir dir_;
  QString server_;
  QStringList files_;
};

TEST_F(SingleInstanceTest, ASecondInstanceHandsItsFilesToTheFirst) {
  SingleInstance first(server_);
  EXPECT_FALSE(first.HandOffOrListen({}));
  ASSERT_TRUE(first.IsListening());
  QSignalSpy spy(&first, &SingleInstance::filesReceived);

  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  const QStringList sent = {files_[0], "Кроссворд.jc", dir_.filePath("missing.jcd"), dir_.filePath("folder")};
  auto f = std::async(std::launch::async, [this, sent] {
    SingleInstance second(server_);
    return second.HandOffOrListen(sent) && !second.IsListening();
  });
  EXPECT_TRUE(ServeUntilReady(f));
  QDir::setCurrent(previous);
  ASSERT_TRUE(spy.count() == 1 || spy.wait(10000));
  EXPECT_EQ(spy.at(0).at(0).toStringList(), files_);
}

TEST_F(SingleInstanceTest, AnInstanceThatStoppedListeningTakesNoFiles) {
  SingleInstance first(server_);
  ASSERT_FALSE(first.HandOffOrListen({}));
  first.StopListening();
  EXPECT_FALSE(first.IsListening());
  // The next start keeps its file and becomes the one that listens.
  auto f = std::async(std::launch::async, [this] {
    SingleInstance second(server_);
    return !second.HandOffOrListen({files_[0]}) && second.IsListening();
  });
  EXPECT_TRUE(ServeUntilReady(f));
}

TEST_F(SingleInstanceTest, MalformedMessagesAreIgnored) {
  SingleInstance first(server_);
  ASSERT_TRUE(first.Listen());
  QSignalSpy spy(&first, &SingleInstance::filesReceived);
  const QByteArray path = files_[0].toUtf8() + '\0';
  const QByteArray bigBody(SingleInstance::kMaxPayloadBytes + 1, 'x');
  const struct {
    const char *what;
    QByteArray bytes;
  } cases[] = {
      {"other magic", "QDRX" + Message(path).mid(4)},
      {"declared length above the limit", Message(path, SingleInstance::kMaxPayloadBytes + 1)},
      {"body above the limit", Message(bigBody)},
      {"bytes beyond the declared length", Message(path, static_cast<uint32_t>(path.size()) - 1)},
      {"not UTF-8", Message(QByteArray("/tmp/\xff\xfe.jcd", 12) + '\0')},
      {"no terminator", Message(files_[0].toUtf8())},
      {"empty path", Message(path + '\0')},
  };
  for (const auto &c : cases) EXPECT_FALSE(SendRaw(server_, c.bytes)) << c.what;
  // A message at the size limit is still taken; its made-up paths are dropped.
  QByteArray fill(SingleInstance::kMaxPayloadBytes - path.size() - 2, 'y');
  EXPECT_TRUE(SendRaw(server_, Message("/" + fill + '\0' + path)));
  ASSERT_TRUE(spy.count() == 1 || spy.wait(10000));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{files_[0]});
}

TEST_F(SingleInstanceTest, OnlyAbsolutePathsOfExistingRegularFilesPass) {
  const QByteArray f0 = files_[0].toUtf8();
  const struct {
    QByteArray payload;
    QStringList want;
  } cases[] = {
      {"", {}},
      {f0 + '\0', {files_[0]}},
      {dir_.path().toUtf8() + "/folder/../" + QFileInfo(files_[0]).fileName().toUtf8() + '\0', {files_[0]}},
      {"relative.jcd\0"_qba + f0 + '\0', {files_[0]}},
      {dir_.filePath("missing.jcd").toUtf8() + '\0', {}},
      {dir_.filePath("folder").toUtf8() + '\0', {}},
      {"/dev/null\0"_qba, {}},
      {files_[1].toUtf8() + '\0' + f0 + '\0', {files_[1], files_[0]}},
  };
  for (const auto &c : cases) {
    const std::optional<QStringList> got = SingleInstance::ParsePayload(c.payload);
    ASSERT_TRUE(got) << c.payload.toStdString();
    EXPECT_EQ(*got, c.want) << c.payload.toStdString();
  }
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedButALiveOneIsNot) {
  {
    // What a crashed instance leaves: a socket file nobody accepts on.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(server_);
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    close(fd);
  }
  ASSERT_TRUE(QFile::exists(server_));
  SingleInstance first(server_);
  EXPECT_FALSE(first.HandOffOrListen({}));
  ASSERT_TRUE(first.IsListening());
  QSignalSpy spy(&first, &SingleInstance::filesReceived);

  SingleInstance second(server_);
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(SendRaw(server_, SingleInstance::EncodeMessage({files_[1]})));
  ASSERT_TRUE(spy.count() == 1 || spy.wait(10000));
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{files_[1]});
}

TEST(SingleInstanceName, IsPrivateToTheUser) {
  const QString name = SingleInstance::DefaultServerName();
  const QString uid = QString::number(getuid());
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(name == QStringLiteral("quadrill-") + uid ||
              (!runtime.isEmpty() && name == QFile::decodeName(runtime) + "/quadrill.socket"))
      << name.toStdString();
}

}  // namespace
