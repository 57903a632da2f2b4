#include "RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kelvane::testing {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const Redirection& redirection) {
    // Files rather than pipes: nothing can block however much either side writes.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-run-XXXXXX").string();
    const char* folder = mkdtemp(pattern.data());
    if (!folder)
        throw std::runtime_error("cannot make a temporary folder");
    const std::string in = std::string(folder) + "/in", out = std::string(folder) + "/out",
                      err = std::string(folder) + "/err";
    writeFile(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string& inPath = redirection.inputPath.empty() ? in : redirection.inputPath;
    const std::string& outPath = redirection.outputPath.empty() ? out : redirection.outputPath;
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    if (redirection.closeOutput)
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    waitpid(pid, &status, 0);

    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readFile(out),
                   readFile(err)};
    for (const std::string& file : {in, out, err})
        unlink(file.c_str());
    rmdir(folder);
    return run;
}

} // namespace kelvane::testing
