// SPDX-License-Identifier: MIT
// A test hook that makes file writes fail as a full or broken disk would, so that
// the failure paths of every writer can be reached without a real broken disk.
#pragma once

enum class WriteFault {
    none,           // writes behave normally
    create,         // the file cannot be created
    write,          // the disk fills up part of the way through the data
    sync,           // flushing the data to the disk fails
    rename,         // the finished file cannot be put in place
    write_second,   // the disk fills up part of the way through the second file of a set
    rename_first,   // the first file of a set cannot be put in place
    rename_second,  // the second file of a set cannot be put in place
};

// Stays in force until it is set back to WriteFault::none.
void set_write_fault(WriteFault fault);
WriteFault write_fault();
