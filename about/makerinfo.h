#pragma once

// Who makes this program: the texts the About window shows and the build's
// version record carries. Kept in one place so they change together.
namespace korvelund::makerinfo {

inline constexpr char Name[] = "Korvelund";
inline constexpr char Description[] = "Auftragsplaner";
inline constexpr char LegalNotice[] = "© 2026 Korvelund";
inline constexpr char WebAddress[] = "https://korvelund.example";
inline constexpr char IconResource[] = ":/about/korvelund32.png";

} // namespace korvelund::makerinfo
