/*
 * Rewrites a binding's absolute paths, where they share a top folder with the binding file, as
 * paths relative to the working folder.
 */
#include "binding/binding_paths.h"

#include <filesystem>

namespace vintrel {

namespace {

class NearPaths {
public:
    explicit NearPaths(const std::string& bindingFile)
        : folder_(std::filesystem::absolute(bindingFile).parent_path()), working_(std::filesystem::current_path())
    {
    }

    // Changes the path in place; an empty, relative or far path is left as it is.
    void operator()(std::string& path) const
    {
        const std::filesystem::path given(path);
        if (path.empty() || !given.is_absolute() || TopFolder(given) != TopFolder(folder_))
            return;
        // The working folder must stay the same until BindingFileText has run, or the result names
        // another file.
        path = given.lexically_relative(working_).generic_string();
    }

    void operator()(std::vector<std::string>& paths) const
    {
        for (std::string& path : paths)
            (*this)(path);
    }

private:
    // "/home/u/a.h" gives "/home". "C:/proj/a.h" gives "C:/", since its second part is the root
    // slash.
    static std::filesystem::path TopFolder(const std::filesystem::path& path)
    {
        auto part = path.begin();
        if (part == path.end() || ++part == path.end())
            return path.root_path();
        return path.root_path() / *part;
    }

    std::filesystem::path folder_;
    std::filesystem::path working_;
};

}  // namespace

void MakePathsRelativeTo(Binding& binding, const std::string& bindingFile)
{
    const NearPaths near(bindingFile);
    // Each path is listed by hand here and below; a new path field of Binding stays absolute until
    // it is added.
    for (std::string* path : {&binding.output, &binding.dll, &binding.other, &binding.decls, &binding.win32.header,
                              &binding.win64.header})
        near(*path);
    for (UnitSource& source : binding.sources)
        near(source.path);
    for (std::vector<std::string>* paths :
         {&binding.include, &binding.uses, &binding.win32.include, &binding.win64.include})
        near(*paths);
}

}  // namespace vintrel
