// The command line: one argument per line of the input.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/app/CommandLine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

// Each line becomes an argument, empty ones included: "a\n\nb" gives "a", "" and "b". Without a
// last newline find returns npos, and npos + 1 would wrap to 0 and loop forever.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view rest = fuzz::text_of(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        args.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    std::string error;
    engine::parse_command_line(args, error);
    return 0;
}
