// The entry points the page's script calls. Texts cross as a pointer and a
// byte count: cells hold one byte a character, file names are UTF-8, and the
// script decodes each as such. A failing command returns 0 and leaves its
// message for vintrel_failure.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "table/listed_rows.h"
#include "table/other_machine.h"
#include "web/page_session.h"

namespace {

vintrel::web::PageSession session;
std::string failure;
std::vector<std::string> notices;
// Texts made for the script, kept until the next call that makes one.
std::string answer;
vintrel::web::PageSession::ColumnTexts column;
// The files given beside a binding file, until it is opened.
std::vector<vintrel::web::PageSession::NamedFile> bindingFiles;
std::string bindingText;

const char* Answer(std::string text, std::size_t* size)
{
    answer = std::move(text);
    *size = answer.size();
    return answer.data();
}

std::span<const unsigned char> Bytes(const unsigned char* data, std::size_t size)
{
    return {data, size};
}

template <class Command>
int Run(Command command)
{
    failure.clear();
    notices.clear();
    try {
        command();
        return 1;
    } catch (const std::exception& error) {
        failure = error.what();
        return 0;
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vintrel_open(const char* fileName, const unsigned char* bytes, std::size_t size)
{
    return Run([&] {
        session.Open(fileName, Bytes(bytes, size), [](const std::string& notice) { notices.push_back(notice); });
    });
}

EMSCRIPTEN_KEEPALIVE int vintrel_open_other(const char* fileName, const unsigned char* bytes, std::size_t size)
{
    return Run([&] {
        session.OpenOther(fileName, Bytes(bytes, size), [](const std::string& notice) { notices.push_back(notice); });
    });
}

EMSCRIPTEN_KEEPALIVE int vintrel_read(const char* fileName, const char* text, std::size_t size)
{
    return Run([&] {
        session.Read(fileName, {text, size}, [](const std::string& notice) { notices.push_back(notice); });
    });
}

// A file given beside the binding file the next vintrel_open_binding opens.
EMSCRIPTEN_KEEPALIVE void vintrel_binding_file(const char* fileName, const unsigned char* bytes, std::size_t size)
{
    bindingFiles.push_back({fileName, std::string(reinterpret_cast<const char*>(bytes), size)});
}

EMSCRIPTEN_KEEPALIVE int vintrel_open_binding(const char* fileName, const char* text, std::size_t size)
{
    const std::vector<vintrel::web::PageSession::NamedFile> files = std::move(bindingFiles);
    bindingFiles.clear();
    return Run([&] {
        session.OpenBinding(fileName, {text, size}, files,
                            [](const std::string& notice) { notices.push_back(notice); });
    });
}

// The opened binding file's options as bits: 1 external, 2 index, 4 stdcall,
// 8 FPC; -1 without a binding file.
EMSCRIPTEN_KEEPALIVE int vintrel_binding_options()
{
    const std::optional<vintrel::UnitOptions> options = session.BindingOptions();
    if (!options)
        return -1;
    return (options->UseExternal ? 1 : 0) | (options->UseIndex ? 2 : 0) | (options->UseStdCall ? 4 : 0) |
           (options->UseFpcMode ? 8 : 0);
}

// Makes the binding file's text, which vintrel_binding_text then gives.
EMSCRIPTEN_KEEPALIVE int vintrel_save_binding(const char* fileName, int useExternal, int useIndex, int useStdCall,
                                              int useFpcMode)
{
    return Run([&] {
        bindingText = session.BindingText(
            fileName, {useExternal != 0, useIndex != 0, useStdCall != 0, useFpcMode != 0});
    });
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_binding_text(std::size_t* size)
{
    *size = bindingText.size();
    return bindingText.data();
}

EMSCRIPTEN_KEEPALIVE int vintrel_build(int useExternal, int useIndex, int useStdCall, int useFpcMode)
{
    return Run([&] {
        session.Build({useExternal != 0, useIndex != 0, useStdCall != 0, useFpcMode != 0},
                      [](const std::string& notice) { notices.push_back(notice); });
    });
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_unit(std::size_t* size)
{
    *size = session.Unit().size();
    return session.Unit().data();
}

EMSCRIPTEN_KEEPALIVE int vintrel_rows()
{
    return ListedRows(session.CurrentWorkspace());
}

EMSCRIPTEN_KEEPALIVE int vintrel_find_name(const char* text, std::size_t size, int from, int forward)
{
    return session.FindName({text, size}, from,
                            forward != 0 ? vintrel::SearchDirection::Forward : vintrel::SearchDirection::Backward);
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_cell(int col, int row, std::size_t* size)
{
    const std::string& text = session.CurrentWorkspace().Procs.Cell(col, row);
    *size = text.size();
    return text.data();
}

// A column of the listed rows: its texts one after another, and the offset
// where each ends.
EMSCRIPTEN_KEEPALIVE const char* vintrel_column(int col, std::size_t* size, const std::uint32_t** ends)
{
    column = session.Column(col);
    *size = column.texts.size();
    *ends = column.ends.data();
    return column.texts.data();
}

EMSCRIPTEN_KEEPALIVE void vintrel_set_kind(int row, const char* kind, std::size_t size)
{
    session.SetKind(row, {kind, size});
}

EMSCRIPTEN_KEEPALIVE void vintrel_set_cell(int col, int row, const char* text, std::size_t size)
{
    session.SetCell(col, row, std::string(text, size));
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_caption(std::size_t* size)
{
    return Answer(session.Caption(), size);
}

// The name cell's tooltip: each machine's export name and ordinal, with
// both machines open; else empty.
EMSCRIPTEN_KEEPALIVE const char* vintrel_machine_exports(int row, std::size_t* size)
{
    return Answer(vintrel::MachineExportsText(session.CurrentWorkspace().Machines, row), size);
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_unit_name(std::size_t* size)
{
    return Answer(session.UnitName(), size);
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_failure(std::size_t* size)
{
    *size = failure.size();
    return failure.data();
}

EMSCRIPTEN_KEEPALIVE int vintrel_notice_count()
{
    return static_cast<int>(notices.size());
}

EMSCRIPTEN_KEEPALIVE const char* vintrel_notice(int i, std::size_t* size)
{
    const std::string& notice = notices.at(static_cast<std::size_t>(i));
    *size = notice.size();
    return notice.data();
}

}  // extern "C"
