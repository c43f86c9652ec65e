/*
 * The PLC driver contract: what a driver plug-in exports and how the editor
 * calls it. A driver is a shared library in "PLC_DLLs" beside the editor;
 * every function below is looked up by its exact name (C linkage). Only
 * Plc_Name is required; a missing export disables just that feature.
 *
 * Buffers and ownership:
 *  - Strings are NUL-terminated UTF-8. Paths are absolute.
 *  - Strings a driver returns (Plc_Name, GetAttrString) are owned by the
 *    driver and stay valid while the library is loaded.
 *  - Map data buffers the editor passes out are VX_PLC_MAP_DATA_MAX bytes;
 *    a driver writes at most its map-bytes-per-tag (attribute 2 of its
 *    details, never above VX_PLC_MAP_DATA_MAX). Map data passed in holds
 *    exactly the driver's map-bytes-per-tag unless a length is given.
 *  - Address buffers the editor passes out, and the writable address copy
 *    given to ValidatePlc, are VX_PLC_ADDRESS_MAX bytes including the NUL.
 *  - Handles (driver instance, parent window, context) are opaque to the
 *    party that does not own them.
 *
 * Calling forms depend on the driver's kind, decided by its identifiers:
 *  - configuration-library drivers (family 0x21 model 1 or 2, family 0x22
 *    model 2) take the QZEther context handle;
 *  - configuration-string drivers (family 0x29 or 0x31 model 1, family 20
 *    model 7, 15 or 16, family 1 model 13) take the attribute file path;
 *  - Ethernet drivers take the attribute file path for validation only;
 *  - plain drivers take neither.
 * A driver exports the form of its own kind under the common name.
 */
#ifndef VELLIX_PLCDRIVERAPI_H
#define VELLIX_PLCDRIVERAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VX_PLC_MAP_DATA_MAX 64
#define VX_PLC_ADDRESS_MAX 256
#define VX_PLC_NAME_MAX 64
#define VX_PLC_TEXT_MAX 128
#define VX_PLC_HELP_MAX 1024

/* The attribute file: a 32-byte header, then the body the marquee receives. */
#define VX_PLC_ATR_HEADER_SIZE 32

/* ValidatePlc results: 0 is an invalid address; any other value is valid and
 * tells how the PLC lets the address be used. */
#define VX_PLC_ADDRESS_INVALID 0
#define VX_PLC_ADDRESS_READWRITE 1
#define VX_PLC_ADDRESS_READONLY 2
#define VX_PLC_ADDRESS_WRITEONLY 3

/* Indexes into PlcDriverDetails.attributes. */
#define VX_PLC_ATTR_MAP_BYTES 2    /* map data bytes per tag */
#define VX_PLC_ATTR_DISCRETE_SIZE 5 /* size byte of a DISCRETE tag */
#define VX_PLC_ATTR_FLAGS 6        /* VX_PLC_FLAG_* bits; 0 in drivers that predate them */

/* Bits of attributes[VX_PLC_ATTR_FLAGS]. */
#define VX_PLC_FLAG_THINK_N_DO_MAP 0x1 /* the PLC is a Think-n-Do one: a project may name its map file */

/* Tag data types as the editor numbers them (FormConfigAttributes,
 * CompareMapStrings, PLCAddressUI_DataType). */
#define VX_PLC_TYPE_DISCRETE 0
#define VX_PLC_TYPE_SIGNED_INT_8 1
#define VX_PLC_TYPE_SIGNED_INT_16 2
#define VX_PLC_TYPE_SIGNED_INT_32 3
#define VX_PLC_TYPE_UNSIGNED_INT_8 4
#define VX_PLC_TYPE_UNSIGNED_INT_16 5
#define VX_PLC_TYPE_UNSIGNED_INT_32 6
#define VX_PLC_TYPE_BCD_INT_8 7
#define VX_PLC_TYPE_BCD_INT_16 8
#define VX_PLC_TYPE_BCD_INT_32 9
#define VX_PLC_TYPE_FLOATING_PT_32 10
#define VX_PLC_TYPE_NOTHING 11
#define VX_PLC_TYPE_ASCII_STRING 12

/* What PlcDetails fills; the driver writes NUL-terminated strings that fit. */
typedef struct PlcDriverDetails {
    char name[VX_PLC_NAME_MAX];          /* as Plc_Name */
    char description[VX_PLC_TEXT_MAX];   /* one line shown under the name */
    uint8_t family;                      /* identifier bytes written in the tag file */
    uint8_t model;
    uint8_t protocol;                    /* 0 serial, 1 Ethernet, 2 option card */
    char fileName[VX_PLC_NAME_MAX];      /* stem of the marquee-side driver file in "PLC_Drivers" */
    char manufacturer[VX_PLC_NAME_MAX];
    char title[VX_PLC_TEXT_MAX];         /* caption of the driver's address controls */
    char helpText[VX_PLC_HELP_MAX];      /* address syntax, shown as PLC help */
    int32_t attributes[7];               /* [2] map bytes per tag, [5] DISCRETE size byte */
    uint8_t revision;                    /* letter of the marquee-side driver, 'A'.. */
    uint8_t subRevision;
    uint8_t reserved;
} PlcDriverDetails;

/* ---- Identity ---------------------------------------------------------- */
typedef const char* (*PFN_Plc_Name)(void);
typedef int (*PFN_PlcDetails)(PlcDriverDetails* details);
typedef const char* (*PFN_GetAttrString)(void);
/* Optional: the address syntax page of the PLC help window, Markdown
 * (CommonMark tables allowed), owned by the driver like GetAttrString. The
 * editor falls back to PlcDriverDetails.helpText (plain text) without it. */
typedef const char* (*PFN_GetAddressHelp)(void);

/* ---- Attribute files (all return non-zero for true) -------------------- */
typedef int (*PFN_CreateAtrFileWithDefaultAttributes)(const char* atrPath);
typedef int (*PFN_IsAtrFileMatchingWithPLCDll)(const char* atrPath);
typedef int (*PFN_InitializeGlobalAttributeValues)(const char* atrPath);
typedef int (*PFN_GetNoOfPlcsMapped)(const char* atrPath);
/* Fills at most capacity station identifiers; returns how many it wrote. */
typedef int (*PFN_GetPLCIdArray)(const char* atrPath, int32_t* ids, int capacity);
/* Station identifiers of a ControlLogix attribute file, like GetPLCIdArray. */
typedef int (*PFN_GetControlLogixPLCIDs)(const char* atrPath, int32_t* ids, int capacity);
typedef int (*PFN_SetJrPanel)(int isOndrelMarquee);

/* ---- Language resources ------------------------------------------------ */
typedef int (*PFN_LoadResourceDll)(int language);
typedef int (*PFN_UnloadResourceDll)(void);

/* Whether tags addressed for the driver (fromFamily, fromModel) keep their
 * addresses unchanged under this driver. */
typedef int (*PFN_IsDriverCompatible)(uint8_t fromFamily, uint8_t fromModel);

/* ---- Addresses --------------------------------------------------------- */
/* mapData: out, VX_PLC_MAP_DATA_MAX bytes. address: writable copy of the
 * text, VX_PLC_ADDRESS_MAX bytes; the driver may normalise it in place.
 * objectType: 0. instance: the driver's own library handle. Returns one of
 * the VX_PLC_ADDRESS_* values. ValidatePlcWithOutMsg never shows anything. */
typedef int (*PFN_ValidatePlc_Plain)(unsigned char* mapData, char* address, int objectType, void* instance,
                                     int reserved1, int reserved2);
typedef int (*PFN_ValidatePlc_Context)(unsigned char* mapData, char* address, int objectType, void* instance,
                                       int reserved1, int reserved2, void* context);
typedef int (*PFN_ValidatePlc_AtrPath)(unsigned char* mapData, char* address, int objectType, void* instance,
                                       int reserved1, int reserved2, const char* atrPath);

/* address: out, VX_PLC_ADDRESS_MAX bytes. Returns non-zero on success; on
 * failure the driver copies errorText into address. */
typedef int (*PFN_ReBuildAddress_Plain)(char* address, const unsigned char* mapData, int mapLength,
                                        const char* errorText);
typedef int (*PFN_ReBuildAddress_Context)(char* address, const unsigned char* mapData, int mapLength,
                                          const char* errorText, void* context);

/* Negative, zero or positive like strcmp. */
typedef int (*PFN_CompareMapStrings_Plain)(const unsigned char* mapA, const unsigned char* mapB);
typedef int (*PFN_CompareMapStrings_Context)(const unsigned char* mapA, const unsigned char* mapB, void* context);
typedef int (*PFN_CompareMapStrings_AtrPath)(const char* addressA, const char* addressB, int dataTypeA,
                                             int dataTypeB, const char* atrPath);

/* ---- Configuration written before the tag file --------------------------- */
typedef void (*PFN_ResetConfigAttributes)(void);
typedef int (*PFN_FormConfigAttributes)(const char* address, int dataType, const char* atrPath,
                                        const unsigned char* mapData, int valueWidth);
typedef int (*PFN_ResetReBuildIndexes)(void);
/* Whether the address of mapData holds a value of dataType (valueWidth bytes,
 * or characters of an ASCII_STRING). Asked when a tag is validated or
 * converted, before FormConfigAttributes would refuse it; a driver without
 * this export is taken to accept every type. */
typedef int (*PFN_IsDataTypeAllowed)(const unsigned char* mapData, int dataType, int valueWidth);

/* ---- Address entry controls (a QWidget* parent; the handle is the driver's)
 * The controls check the text as it is typed and show their verdict beside
 * it (valid with the canonical address, or the reason it is refused or
 * cannot hold the data type last given to PLCAddressUI_DataType). The handle
 * is a QWidget whose focus goes to the address field, for the host's tab order. */
typedef void* (*PFN_PLCAddressUI_Init)(void* parentWidget);
typedef void (*PFN_PLCAddressUI_Set)(const char* address);
/* Copies the address the controls show into address (capacity bytes): the
 * canonical form when the driver takes the address, else the text as typed,
 * which the host's validation then refuses with its own message. */
typedef int (*PFN_PLCAddressUI_Get)(char* address, int capacity);
typedef void (*PFN_PLCAddressUI_Enable)(int enable);
typedef void (*PFN_PLCAddressUI_DataType)(int dataType);
typedef void (*PFN_PLCAddressUI_SetFocus)(void);
typedef void (*PFN_PLCAddressUI_Exit)(void);

/* ---- Configuration library (QZEther) ----------------------------------- */
/* Opens the driver's communication set-up window (modal) and returns non-zero
 * when the user accepted it and the settings were written; 0 on Cancel or
 * failure, the files then untouched. launchKind: 1 for PLC 2, else 2 for a
 * configuration-library driver and 3 for others. configPath: the project's
 * "Temp.cfg" for configuration-library drivers; for the others the PLC's
 * attribute file (".atr" / ".ats"), which holds their settings. */
typedef int (*PFN_LaunchObject)(void* context, int launchKind, const char* configPath);
/* projectContext: the configuration file path the driver commits from. */
typedef int (*PFN_CommitToPanel)(const char* projectContext);
typedef int (*PFN_InitializeQZEtherWithConfData)(const char* configPath, void* context);

#ifdef __cplusplus
}
#endif

#endif /* VELLIX_PLCDRIVERAPI_H */
