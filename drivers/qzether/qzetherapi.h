/*
 * QZEther.so: the configuration library of the QZEther option card. The
 * editor loads it on first need, creates one context and hands it to the
 * QZEther driver, which links against this library.
 *
 * A context holds one node table (see the configuration file layout in
 * qzconfiguration.h). Functions given a null context fail: 0, or -1 where
 * 0 is a valid answer. Strings are NUL-terminated UTF-8.
 */
#ifndef QZETHER_QZETHERAPI_H
#define QZETHER_QZETHERAPI_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QZETHER_API __attribute__((visibility("default")))
#else
#define QZETHER_API
#endif

/* A new context with nothing loaded; destroy it with QZEther_DestroyContext. */
QZETHER_API void* QZEther_CreateContext(void);
QZETHER_API void QZEther_DestroyContext(void* context);

/* 1 once a configuration was loaded into the context, else 0. */
QZETHER_API int QZEther_IsInitialized(void* context);

/* Loads configPath; a missing file is first written with the defaults (node
 * 1, 192.168.1.20:502, unit 1). 1 on success; on failure the context keeps
 * what it had. */
QZETHER_API int QZEther_LoadConfiguration(void* context, const char* configPath);
/* Writes the loaded configuration to configPath; 1 on success. */
QZETHER_API int QZEther_SaveConfiguration(void* context, const char* configPath);

/* Node table queries. */
QZETHER_API int QZEther_GetNodeCount(void* context);
/* Node id at index 0..count-1; 0 when there is none. */
QZETHER_API int QZEther_GetNodeIdAt(void* context, int index);
/* 1 when nodeId is configured. */
QZETHER_API int QZEther_HasNode(void* context, int nodeId);
/* Copies "a.b.c.d" into ipv4 (capacity bytes, 16 is enough); 1 on success. */
QZETHER_API int QZEther_GetNodeIpv4(void* context, int nodeId, char* ipv4, int capacity);
/* TCP port, or -1 when the node is not configured. */
QZETHER_API int QZEther_GetNodePort(void* context, int nodeId);
/* Modbus unit id, or -1 when the node is not configured. */
QZETHER_API int QZEther_GetNodeUnitId(void* context, int nodeId);

#ifdef __cplusplus
}
#endif

#endif /* QZETHER_QZETHERAPI_H */
