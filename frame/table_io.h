#pragma once
// The table's input and output on this system: a file or standard input,
// and standard output, read and written as bytes, a buffer at a time.

#include <memory>
#include <string>
#include <string_view>

#include "calculator/table.h"

namespace frame {

// The file at path, or standard input for "-"; null with errno set when it
// cannot be opened.
std::unique_ptr<calculator::TableInput> open_table_input(const std::string& path);

std::unique_ptr<calculator::TableOutput> table_standard_output();

// The line end of the rows on this system.
std::string_view table_line_end();

}  // namespace frame
