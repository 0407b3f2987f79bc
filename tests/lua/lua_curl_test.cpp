// The curl module against python3's HTTP server on 127.0.0.1: the multi handle driven a step
// per frame, HTTPS with a self-signed certificate, hostile servers, and bad use from scripts.
// Results are compared with what the curl command makes of the same server.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/path_policy.h"
#include "lua/lua_confinement.h"
#include "lua/lua_curl.h"
#include "tests/lua/script_state.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::RunCommand;

// curl_server.py in its own process; its first line is the port.
class LocalServer {
public:
  explicit LocalServer(const std::string& folder, const std::string& tls = "") {
    const std::string command = std::string(testsupport::DebianPython()) + " " + testsupport::SourceDir() +
                                "/tests/lua/curl_server.py " + folder + " " + tls;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], 1);
      close(pipeEnds[0]);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    FILE* out = fdopen(pipeEnds[0], "r");
    if (fscanf(out, "%d", &port_) != 1) port_ = 0;
    fclose(out);
  }
  ~LocalServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::string Url(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/";
  }

private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class LuaCurl : public ::testing::Test {
protected:
  LuaCurl() { OpenCurlModule(L); }

  void Expect(const std::string& code) { state.Expect(code); }
  std::string Global(const char* name) { return state.Global(name); }
  // Calls the global frame() until it answers 0, like the main loop would; the calls' times in ms.
  std::vector<double> RunFrames(int timeLimitSeconds) {
    std::vector<double> times;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      lua_getglobal(L, "frame");
      if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
        ADD_FAILURE() << lua_tostring(L, -1);
        return times;
      }
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      times.push_back(took);
      const lua_Integer running = lua_tointeger(L, -1);
      lua_pop(L, 1);
      if (running == 0) return times;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the transfers did not end";
        return times;
      }
      usleep(2000);
    }
  }

  TPathPolicy paths;  // outlives the state it is handed to
  luatest::TScriptState state;
  lua_State* L = state.L;
};

// Adds an easy handle per name of the global names, each writing into bodies[i]; frame() runs
// one step and notes what info answers in the global finished (index -> result code).
const char* const kMultiScript = R"(
  local multi = curl.new_multi()
  local byAddress = {}
  local function address(value) return tostring(value):match('0x%x+') end
  bodies, finished, unknown = {}, {}, 0
  for i, name in ipairs(names) do
    local easy = curl.new()
    assert(easy:setopt(curl.OPT_URL, base .. name))
    if timeouts then
      assert(easy:setopt(curl.OPT_TIMEOUT_MS, timeouts[name] or 20000))
      assert(easy:setopt(curl.OPT_FOLLOWLOCATION, true))
    end
    bodies[i] = {}
    easy:setopt(curl.OPT_WRITEDATA, bodies[i])
    easy:setopt(curl.OPT_WRITEFUNCTION, function(body, bytes)
      if keep then body[#body + 1] = bytes else body.size = (body.size or 0) + #bytes end
      return #bytes
    end)
    multi:add(easy)
    byAddress[address(easy)] = i
  end
  function frame()
    local running = assert(multi:perform())
    while true do
      local done, code = multi:info()
      if done == -1 then break end
      assert(type(done) == 'userdata' and math.type(code) == 'integer')
      local i = byAddress[address(done)]
      if i and not finished[i] then finished[i] = code else unknown = unknown + 1 end
    end
    return running
  end
)";

TEST_F(LuaCurl, AMultiHandleFetchesThreeFilesAsCurlParallelDoes) {
  testsupport::TempDir files, cli;
  const std::string names[] = {"small.txt", "medium.bin", "large.bin"};
  const size_t sizes[] = {11, 100000, 700000};
  for (int i = 0; i < 3; ++i) {
    std::string bytes;
    for (size_t n = 0; n < sizes[i]; ++n) bytes += static_cast<char>((n * 7 + i) % 251);
    testsupport::WriteFileBytes(files.File(names[i]), bytes);
  }
  LocalServer server(files.Path().string());
  const std::string base = server.Url();
  ASSERT_EQ(RunCommand("curl -s --parallel -o " + cli.File("0") + " " + base + names[0] + " -o " + cli.File("1") +
                       " " + base + names[1] + " -o " + cli.File("2") + " " + base + names[2] + " 2>/dev/null")
                .exitCode,
            0);
  Expect("names = {'small.txt', 'medium.bin', 'large.bin'} base = '" + base + "' keep = true");
  Expect(kMultiScript);
  // Collected handles would be freed while libcurl still runs them, but the multi handle keeps them.
  Expect("collectgarbage() collectgarbage()");
  RunFrames(30);
  Expect("while frame() ~= 0 or next(finished) == nil do end");
  for (int i = 0; i < 3; ++i) {
    Expect("assert(finished[" + std::to_string(i + 1) + "] == 0) result = table.concat(bodies[" + std::to_string(i + 1) + "])");
    EXPECT_TRUE(Global("result") == testsupport::ReadFileBytes(files.File(names[i]))) << names[i];
    EXPECT_TRUE(Global("result") == testsupport::ReadFileBytes(cli.File(std::to_string(i)))) << names[i];
  }
  Expect("assert(unknown == 0 and frame() == 0)");
}

TEST_F(LuaCurl, HttpsNeedsTheCertificateAsCurlDoes) {
  testsupport::TempDir files;
  testsupport::WriteFileBytes(files.File("secret.txt"), "over TLS");
  const std::string certificate = files.File("cert.pem"), key = files.File("key.pem");
  ASSERT_EQ(RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                       "subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + certificate + " 2>/dev/null")
                .exitCode,
            0);
  LocalServer server(files.Path().string(), certificate + " " + key);
  const std::string url = server.Url("https") + "secret.txt";
  EXPECT_EQ(RunCommand("curl -s -o /dev/null " + url).exitCode, 60);
  const std::string fetch = "function fetch(cainfo) local easy, body = curl.new(), {} "
                            "easy:setopt(curl.OPT_URL, '" + url + "') "
                            "if cainfo then easy:setopt(curl.OPT_CAINFO, cainfo) end "
                            "easy:setopt(curl.OPT_WRITEFUNCTION, function(_, s) body[#body + 1] = s end) "
                            "local ok, message, code = easy:perform() easy:close() "
                            "return ok, code, table.concat(body) end";
  Expect(fetch);
  Expect("local ok, code = fetch() assert(ok == nil and code == 60, code)");
  // The certificate is a file: the game's policy must let it reach it.
  paths.SetPlayerFolders(files.Path().string(), "", "");
  ConfineLuaState(L, paths);
  Expect("local ok, code, body = fetch('" + certificate + "') assert(ok == true and body == 'over TLS', code)");
}

TEST_F(LuaCurl, HostileServersEndInFailedTransfersOnly) {
  testsupport::TempDir files;
  LocalServer server(files.Path().string());
  const std::string base = server.Url();
  const char* const paths[] = {"silent", "drip", "endless", "reset", "garbage", "loop", "tofile"};
  // The transfers that only a time limit ends.
  const std::string kSlow = "silent drip endless";
  std::string cliScript;
  for (const char* path : paths)
    cliScript += std::string("(curl -s -o /dev/null -L --max-time ") + (kSlow.find(path) != std::string::npos ? "2 " : "20 ") +
                 base + path + "; echo " + path + " $?) & ";
  const std::string cliCodes = RunCommand("{ " + cliScript + "wait; } | sort").output;
  Expect("names = {'silent', 'drip', 'endless', 'reset', 'garbage', 'loop', 'tofile'} base = '" + base +
         "' keep = false timeouts = {silent = 2000, drip = 2000, endless = 2000}");
  Expect(kMultiScript);
  Expect("collectgarbage() before = collectgarbage('count')");
  std::vector<double> times = RunFrames(30);
  // The frame's budget of the transfers is a time, and so is what it gives each frame: checked by
  // LuaTimedChecks of scripts/test --long.
  if (testsupport::TimedChecks()) {
    // Two seconds of transfers take many frames; a loaded machine draws fewer (97 seen).
    ASSERT_GT(times.size(), 20u);
    std::sort(times.begin(), times.end());
    // A shared machine stalls many a frame of a sanitised build, so the bound is on the typical
    // frame: without the pause each perform took the whole body, 40 to 200 ms.
    EXPECT_LT(times[times.size() / 2], 5.0);
  }
  // The endless body came through, and nothing of it stayed but its count. How much comes in two
  // seconds depends on the machine (3.5 MB seen), so what stayed is weighed against it.
  Expect("local size = bodies[3].size assert(size > 1e6, size) collectgarbage() "
         "local grown = collectgarbage('count') - before assert(grown < size / 1024 / 8, grown)");
  Expect("local lines = {} for i, name in ipairs(names) do lines[#lines + 1] = name .. ' ' .. tostring(finished[i]) end "
         "table.sort(lines) codes = table.concat(lines, '\\n') .. '\\n'");
  EXPECT_EQ(Global("codes"), cliCodes);
  EXPECT_EQ(Global("codes").find(" 0\n"), std::string::npos) << Global("codes");
  const std::string message = RunCommand("curl -sS -L -o /dev/null " + base + "tofile 2>&1").output;
  Expect("local easy = curl.new() easy:setopt(curl.OPT_URL, '" + base + "tofile') easy:setopt(curl.OPT_FOLLOWLOCATION, 1) "
         "local ok, message, code = easy:perform() refused = 'curl: (' .. code .. ') ' .. message .. '\\n'");
  EXPECT_EQ(Global("refused"), message);
}

TEST_F(LuaCurl, BadUseRaisesOrDoesNothing) {
  testsupport::TempDir files;
  testsupport::WriteFileBytes(files.File("page.txt"), "a page");
  LocalServer server(files.Path().string());
  Expect("page = '" + server.Url() + "page.txt'");
  Expect(R"(
    local multi, easy = curl.new_multi(), curl.new()
    assert(multi:close() == nil and multi:close() == nil)
    for _, method in ipairs{'perform', 'info'} do
      local ok, e = pcall(multi[method], multi)
      assert(not ok and e:find('attempt to use closed curl object'), e)
    end
    assert(select('#', multi:add(easy)) == 0)
    local ok, e = pcall(curl.new_multi().perform, easy)
    assert(not ok and e:find('curlmT expected'), e)
    ok, e = pcall(curl.new_multi().add, curl.new_multi(), curl.new_multi())
    assert(not ok and e:find('curlT expected'), e)
    ok, e = pcall(easy.setopt, easy, -5, 1)
    assert(not ok and e:find('unknown option'), e)
    easy:close()
    ok, e = pcall(easy.perform, easy)
    assert(not ok and e:find('attempt to use closed curl object'), e)
    local failing = curl.new()
    failing:setopt(curl.OPT_URL, page)
    failing:setopt(curl.OPT_WRITEFUNCTION, function() error('the script refused') end)
    local result, message, code = failing:perform()
    assert(result == nil and code == 23 and message:find('the script refused'), message)
    local reading = curl.new()
    reading:setopt(curl.OPT_URL, page)
    reading:setopt(curl.OPT_WRITEFUNCTION, function(_, s) reading:close() end)
    result, message, code = reading:perform()
    assert(result == nil and message:find('in use by a running transfer'), message)
    reading:close()
    assert(curl.OPT_URL == 10002 and curl.INFO_RESPONSE_CODE == 0x200002)
    assert(package.loaded.curl == nil and getmetatable(curl).__name == 'Quenvaline.LCURL')
  )");
  Expect("collectgarbage()");
}

// A game's transfers reach no local file, whichever way it asks; the files an option names
// are judged by the game's path policy.
TEST_F(LuaCurl, LocalFilesSocketsAndOtherProtocolsAreRefused) {
  testsupport::TempDir files;
  paths.SetPlayerFolders(files.File("data"), "", "");
  ConfineLuaState(L, paths);
  Expect("jar = '" + files.File("data/cookies.txt") + "' outside = '" + files.File("cookies.txt") + "'");
  Expect(R"(
    local easy = curl.new()
    assert(easy:setopt(curl.OPT_URL, 'file:///etc/hostname'))
    easy:setopt(curl.OPT_WRITEFUNCTION, function() error('a local file was read') end)
    local ok, message, code = easy:perform()
    assert(ok == nil and code == 1, message)
    for _, option in ipairs{curl.OPT_PROTOCOLS_STR, curl.OPT_REDIR_PROTOCOLS_STR, curl.OPT_UNIX_SOCKET_PATH} do
      ok, message = easy:setopt(option, option == curl.OPT_UNIX_SOCKET_PATH and '/run/docker.sock' or 'file')
      assert(ok == nil and message:find('games may not choose the protocols or a local socket'), message)
    end
    ok, message = easy:setopt(curl.OPT_COOKIEJAR, outside)
    assert(ok == nil and message:find("beyond the game's reach"), message)
    ok, message = easy:setopt(curl.OPT_CAINFO, '/etc/shadow')
    assert(ok == nil, message)
    assert(easy:setopt(curl.OPT_COOKIEJAR, jar))
    easy:close()
  )");
}

}  // namespace
