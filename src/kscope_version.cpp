// The library's version, for applications that report what they were built with.
namespace ks {
const char* Version() {
    return "0.1.0";
}
} // namespace ks
