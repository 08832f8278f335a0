#pragma once

namespace qv::save_format {

// Type identifiers written in "$type" entries. They are part of the file format: never change them.
inline constexpr char kSaveDataType[] = "Quorvia.SaveData";
inline constexpr char kDictionaryType[] = "Quorvia.SaveDictionary";
inline constexpr char kComparerType[] = "Quorvia.StringComparer";
inline constexpr char kIntType[] = "Quorvia.Int32";
inline constexpr char kIntListType[] = "Quorvia.Int32List";

}  // namespace qv::save_format
