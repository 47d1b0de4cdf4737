// The game library's identity, shown in --help and logs.
namespace dashlight {
const char* gameVersion() { return "0.1"; }
}  // namespace dashlight
