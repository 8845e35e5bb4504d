#pragma once
// Large buffers filled at once (a million index records: 20 MB) asked for in
// huge pages. Each 4 KiB page costs a fault when it is first written; on the
// VM these figures come from that made a million records cost 240-330 ms of
// faults before a single one was used, and 10-50 ms in 2 MiB pages. Only a
// hint: where the kernel gives no huge pages nothing changes.

#include <cstddef>

// For the whole pages inside [start, start + bytes); small buffers are left alone.
void AskForHugePages(void* start, std::size_t bytes);
