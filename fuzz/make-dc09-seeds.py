#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_dc09: a key-choice byte, the key, then
DC-09 messages as panels send them (plain and encrypted with each key size).
Encryption goes through the openssl command (AES-CBC, zero IV, no padding).
Also writes that of fuzz_dc09_inner: a choice byte (key size, receiver
number) and the fields of a message, each ended by 0x1E."""
import os
import subprocess
import sys

def crc16(data: bytes) -> int:
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc

def frame(body: bytes) -> bytes:
    return b"\n%04X0%03X" % (crc16(body), len(body)) + body + b"\r"

def encrypt(key: bytes, plain: bytes) -> bytes:
    out = subprocess.run(["openssl", "enc", "-aes-%d-cbc" % (len(key) * 8), "-nopad", "-nosalt",
                          "-K", key.hex(), "-iv", "00" * 16], input=plain, capture_output=True,
                         check=True).stdout
    return out.hex().upper().encode()

TS = b"_09:26:50,03-14-2026"

def message(token, seq, data, key=b"", ts=b""):
    head = b'"' + (b"*" if key else b"") + token + b'"' + seq + b"R1L0#1234["
    tail = data + b"]" + ts
    if not key:
        return frame(head + tail)
    tail = b"|" + tail
    pad = b"p" * (16 - len(tail) % 16)
    return frame(head + encrypt(key, pad + tail))

def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    keys = {1: bytes(range(16)), 2: bytes(range(24)), 3: bytes(range(32))}
    seeds = {
        "adm-cid": b"\x00" + message(b"ADM-CID", b"0001", b"#1234|1130 01 015"),
        "sia-dcs": b"\x00" + message(b"SIA-DCS", b"0002", b"#1234|Nri1/BA015", ts=TS),
        "null": b"\x00" + message(b"NULL", b"0003", b""),
        "stream": b"\x00" + message(b"NULL", b"0004", b"") + b"junk"
                  + message(b"ADM-CID", b"0005", b"#1234|3401 02 007"),
        "nak": b"\x00" + frame(b'"NAK"0000R0L0A0[]' + TS),
    }
    for choice, key in keys.items():
        seeds["aes-%d" % (len(key) * 8)] = (bytes([choice]) + key
            + message(b"ADM-CID", b"0010", b"#1234|1130 01 015", key, TS))
    for name, data in seeds.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)

def inner(choice, token, seq=b"0001", receiver=b"", line=b"0", account=b"1234", data=b"",
          extended=(), ts=TS, pad=b""):
    fields = [token, seq, receiver, line, account, data, b"\x1f".join(extended), ts, pad]
    return bytes([choice | (4 if receiver else 0)]) + b"".join(f + b"\x1e" for f in fields)

def main_inner(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    seeds = {
        "adm-cid": inner(0, b"ADM-CID", data=b"#1234|1130 01 015", ts=b""),
        "sia-dcs": inner(0, b"SIA-DCS", receiver=b"A1", data=b"#1234|Nri1/BA015",
                         extended=(b"Xlon", b"Ylat")),
        "null": inner(0, b"NULL", line=b"00", account=b"abcdef"),
        "bad timestamp": inner(0, b"NULL", ts=b"_09:26:50,02-30-2026"),
        "unknown token": inner(0, b"XYZ-ABC", data=b"#1234|x"),
        "answer token": inner(0, b"ACK"),
    }
    for choice in (1, 2, 3):
        bits = 64 + 64 * choice
        seeds["aes-%d" % bits] = inner(choice, b"ADM-CID", data=b"#1234|1130 01 015")
        seeds["aes-%d pad of 17" % bits] = inner(choice, b"SIA-DCS", receiver=b"1",
                                                 data=b"#1234|Nri1/BA015", pad=b"q" * 17)
        seeds["aes-%d pad with a bracket" % bits] = inner(choice, b"NULL", pad=b"[" * 3)
        seeds["aes-%d untimed" % bits] = inner(choice, b"ADM-CID", data=b"#1234|1130 01 015",
                                               ts=b"")
    for name, data in seeds.items():
        with open(os.path.join(out_dir, name.replace(" ", "-")), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(corpus, "fuzz_dc09"))
    main_inner(sys.argv[2] if len(sys.argv) > 2 else os.path.join(corpus, "fuzz_dc09_inner"))
