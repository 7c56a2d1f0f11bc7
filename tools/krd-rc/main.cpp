// main.cpp: krd-rc, the resource compiler: resource sources in, a C++ source that puts the
// compiled resources into the .krd_rsrc section of the module it is linked into out.
#include "Compiler.h"
#include "Lexer.h"
#include "Resources.h"

#include "ResourceBlobFormat.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

struct Options {
    std::vector<std::filesystem::path> inputs;
    std::vector<std::filesystem::path> includeFolders;
    std::filesystem::path output;
    std::filesystem::path depfile;
    std::filesystem::path blob;
};

void Usage() {
    std::cerr << "usage: krd-rc [-I folder]... -o out.cpp [-d out.d] [-b out.bin] file.rc...\n";
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-I" && hasValue)
            options.includeFolders.emplace_back(argv[++i]);
        else if (arg == "-o" && hasValue)
            options.output = argv[++i];
        else if (arg == "-d" && hasValue)
            options.depfile = argv[++i];
        else if (arg == "-b" && hasValue)
            options.blob = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            options.inputs.emplace_back(arg);
        else
            return false;
    }
    return !options.inputs.empty() && !options.output.empty();
}

std::string CppSource(const std::vector<std::uint8_t>& blob, const Options& options) {
    std::ostringstream out;
    out << "// Resources of the module, written by krd-rc from";
    for (const auto& input : options.inputs)
        out << ' ' << input.filename().string();
    out << "; do not edit.\n"
        << "// The section is found through the module's section headers; `used` and `retain`\n"
        << "// keep it when nothing refers to it.\n"
        << "__attribute__((section(\"" << krd::rsrc::kSectionName
        << "\"), used, retain, aligned(16)))\n"
        << "static const unsigned char krdModuleResources[" << blob.size() << "] = {";
    for (size_t i = 0; i < blob.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ");
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", blob[i]);
        out << hex;
    }
    out << "\n};\n";
    return out.str();
}

std::string MakeEscaped(const std::filesystem::path& path) {
    std::string escaped;
    for (char c : path.string()) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped.push_back('\\');
        if (c == '$')
            escaped.push_back('$');
        escaped.push_back(c);
    }
    return escaped;
}

/// Writes the file only when its content changes, so that an unchanged source does not make
/// the module link again.
void WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    if (in) {
        old << in.rdbuf();
        if (old.str() == content)
            return;
    }
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error(path.string() + " cannot be written");
}

void WriteDepfile(const Options& options, const krdrc::Lexer& lexer,
                  const krdrc::Compiler& compiler) {
    std::ostringstream out;
    out << MakeEscaped(options.output) << ':';
    for (const auto& file : lexer.FilesRead())
        out << " \\\n  " << MakeEscaped(file);
    for (const auto& file : compiler.FilesRead())
        out << " \\\n  " << MakeEscaped(file);
    out << '\n';
    std::ofstream depfile(options.depfile, std::ios::binary | std::ios::trunc);
    depfile << out.str();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        Usage();
        return 2;
    }
    try {
        krdrc::Lexer lexer(options.includeFolders);
        for (const auto& input : options.inputs)
            lexer.ReadFile(input);
        krdrc::ResourceSet resources;
        krdrc::Compiler compiler(lexer, resources);
        compiler.Compile();
        const std::vector<std::uint8_t> blob = resources.Blob();
        WriteIfChanged(options.output, CppSource(blob, options));
        if (!options.blob.empty())
            WriteIfChanged(options.blob, std::string(blob.begin(), blob.end()));
        if (!options.depfile.empty())
            WriteDepfile(options, lexer, compiler);
    } catch (const std::exception& error) {
        std::cerr << "krd-rc: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
