#include "engine/core/template_library.h"

#include <algorithm>
#include <fstream>

#include "engine/core/object_builder.h"

namespace engine {

bool TemplateLibrary::add(const std::string& name, nlohmann::json object, std::vector<std::string>& errors,
                          const std::string& file) {
    nlohmann::json list = nlohmann::json::array({object});
    if (!ObjectBuilder::check(list, file, "", true, errors)) return false;
    templates_[name] = {file, std::move(object)};
    return true;
}

const TemplateLibrary::Entry* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateLibrary::loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        errors.push_back(dir.string() + ": cannot read the template folder (" + ec.message() + ")");
        return false;
    }
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            errors.push_back(f.string() + ": not valid JSON");
            continue;
        }
        add(f.stem().string(), std::move(doc), errors, f.string());
    }
    return errors.size() == before;
}

}  // namespace engine
