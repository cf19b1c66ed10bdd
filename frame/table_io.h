#pragma once
// The table's descriptors on this system: a file or standard input read as
// bytes, and standard output written as bytes, with no translation of line
// ends; each call as the system's read and write give it.

#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

// The descriptor of the file at path, or of standard input for "-"; -1 with
// errno set when it cannot be opened.
int open_table_input(const std::string& path);
void close_table_input(int fd);

// Bytes read, as soon as some are there; 0 at the end; -1 with errno.
long read_table_input(int fd, char* buffer, std::size_t size);

// Bytes written to standard output, at least one; -1 with errno.
long write_standard_output(const char* data, std::size_t size);

// The line end of the rows on this system.
std::string_view table_line_end();

}  // namespace frame
