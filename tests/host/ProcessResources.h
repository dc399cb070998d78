/* What a Windows process holds, for the tests that run the engine many times in one process
   and look for handles or memory left behind: the C host and the test program share it. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Handles the process holds (files, threads, events, keys); -1 when nothing counts them. */
long long processHandleCount(void);

/* Private bytes: the memory committed to this process alone, where a leak shows; -1 when
   the system does not say. */
long long processPrivateBytes(void);

#ifdef __cplusplus
}
#endif
