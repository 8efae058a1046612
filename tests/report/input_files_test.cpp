// SPDX-License-Identifier: GPL-3.0-or-later
// Every file a report command reads, named by the user as something other than a plain file: a
// pipe with draws is read as the file would be (the shell's <(...) gives one), a FIFO that no
// program writes to is refused as nothing to read instead of waiting for ever, and a folder, a
// device or a socket is refused at once and named for what it is. Nothing is written.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

// A socket bound at a path, as a program listening there would leave it.
class BoundSocket {
 public:
  explicit BoundSocket(const fs::path& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() { close(fd_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

class InputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    history_ = Base() / "history.sqlite";
    HistoryStore store(history_);
    ASSERT_TRUE(store.StartNewHistory(BuiltinHistory()));
    bytes_ = ReadBytes(history_);
    fs::create_directory(Folder());
    ASSERT_EQ(mkfifo(Fifo().c_str(), 0600), 0);
    socket_ = std::make_unique<BoundSocket>(Socket());
    ASSERT_TRUE(socket_->Bound());
  }
  fs::path Base() const { return folder_.path().toStdString(); }
  fs::path Folder() const { return Base() / "draws"; }
  fs::path Fifo() const { return Base() / "fifo.csv"; }
  fs::path Socket() const { return Base() / "socket.csv"; }

  QTemporaryDir folder_;
  fs::path history_;
  std::string bytes_;
  std::unique_ptr<BoundSocket> socket_;
};

TEST_F(InputFiles, WhatIsNotAFileIsNamedForWhatItIs) {
  const std::string folder = Folder().string();
  const std::string fifo = Fifo().string();
  const std::string socket = Socket().string();
  const std::string device = "/dev/null";
  const std::string saved = history_.string();
  const std::vector<std::string> wheel = {"--numbers", "1-12", "--guarantee", "3if3"};
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  auto withWheel = [&wheel](std::vector<std::string> args) {
    args.insert(args.end(), wheel.begin(), wheel.end());
    return args;
  };
  const std::string nothingCame =
      "gave nothing to read: it is a pipe that no program wrote to within 1.5 seconds";
  const Row rows[] = {
      {"import of a folder",
       {"import", folder, "--history", saved},
       folder + ": it is a folder, not a file; nothing was imported"},
      {"import --new of a device",
       {"import", "--new", device, "--history", saved},
       device + ": it is a character device, not a file; nothing was imported"},
      {"import of a socket",
       {"import", socket, "--history", saved},
       socket + ": it is a socket, not a file; nothing was imported"},
      {"import of a FIFO no program writes to",
       {"import", fifo, "--history", saved},
       fifo + ": it " + nothingCame + "; nothing was imported"},
      {"the check of a wheel in a folder", withWheel({"wheel", "--check", folder}),
       folder + " is a folder, not a file"},
      {"the check of a wheel in a FIFO no program writes to", withWheel({"wheel", "--check", fifo}),
       fifo + " " + nothingCame},
      {"the check of a wheel in a device", withWheel({"wheel", "--check", device}),
       device + " is a character device, not a file"},
      {"recovery from a folder",
       {"recover", folder, "-o", (Base() / "out.csv").string()},
       folder + ": it is not a file that can be read (it is a folder); nothing was written"},
      {"recovery from a FIFO",
       {"recover", fifo, "-o", (Base() / "out.csv").string()},
       fifo + ": it is not a file that can be read (it is a named pipe (FIFO)); nothing was "
              "written"},
      {"a saved history that is a folder",
       {"export", "--history", folder},
       "the saved draws in " + folder + " could not be used: it is a folder, not a regular file"},
      {"a saved history that is a device",
       {"export", "--history", device},
       "the saved draws in " + device +
           " could not be used: it is a character device, not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReportRun run = RunInProcess(row.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("lotto-report: " + row.err, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadBytes(history_), bytes_);
    EXPECT_FALSE(fs::exists(Base() / "out.csv"));
  }
}

// What a shell's <(iconv -f latin1 draws.csv) hands over: /dev/fd/N, a pipe that the writer
// fills and closes. Import reads it as it reads the file, and so does import --new.
TEST_F(InputFiles, APipeIsReadAsTheFileWouldBe) {
  DrawHistory longer = BuiltinHistory();
  longer.AppendDraw(Draw{3, 11, 19, 27, 35, 43});
  const std::string text = CsvText(ExportTable(longer));
  for (const bool asNew : {false, true}) {
    SCOPED_TRACE(asNew ? "import --new" : "import");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t writer = fork();
    if (writer == 0) {
      close(ends[0]);
      const bool written =
          write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
      _exit(written ? 0 : 1);
    }
    close(ends[1]);
    const std::string named = "/dev/fd/" + std::to_string(ends[0]);
    std::vector<std::string> args{"import", named, "--history", history_.string()};
    if (asNew) args.insert(args.begin() + 1, "--new");
    const ReportRun run = RunInProcess(args);
    close(ends[0]);
    waitpid(writer, nullptr, 0);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(asNew ? "Started a new saved history in " + history_.string() +
                                       ": 1018 draws from " + named
                                 : "Imported 1 draw (index 1017, "),
              std::string::npos)
        << run.out;
    EXPECT_EQ(RunInProcess({"export", "--history", history_.string()}).out, text);
  }
}

}  // namespace
}  // namespace lotto::test
