#!/usr/bin/python3
# Usage: AttachmentPasswordFixture.py OUT.pdf USER OWNER PAGE_TEXT ATTACHED_TEXT
#        AttachmentPasswordFixture.py check FILE.pdf PASSWORD ATTACHED_TEXT
#
# A PDF whose strings and streams are in clear (/StmF and /StrF /Identity)
# and whose one attachment is encrypted with AES-256 (revision 6) under an
# embedded-file filter that asks for the password when the file is opened.
#
# `check` reads such a file (pikepdf for the objects, the key unwrapped here
# from /UE or /OE with the password) and exits 0 when its attachment,
# decrypted with that key, holds ATTACHED_TEXT; it prints what it found.
# Neither poppler, MuPDF nor qpdf decrypt an embedded-file filter of their
# own, so the file's key is applied here.
import hashlib, os, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives import padding

def check(path, password, want):
    import pikepdf
    try:
        pdf = pikepdf.open(path, password=password)
    except pikepdf.PasswordError:
        print("the password is not the file's")
        return 1
    password = password.encode()
    enc = pdf.trailer.get("/Encrypt")
    if enc is None:
        print("no /Encrypt: the attachment is stored in clear")
        return 1
    eff = str(enc.get("/EFF", ""))
    if str(enc.get("/StmF", "")) != "/Identity" or eff in ("", "/Identity"):
        print("not an attachments-only encryption: /StmF %s /EFF %s" % (enc.get("/StmF"), eff))
        return 1
    U, UE = bytes(enc.U), bytes(enc.UE)
    O, OE = bytes(enc.O), bytes(enc.OE)
    if hash_r6(password, U[32:40], b"") == U[:32]:
        wrap = hash_r6(password, U[40:48], b"")
        wrapped = UE
    elif hash_r6(password, O[32:40], U[:48]) == O[:32]:
        wrap = hash_r6(password, O[40:48], U[:48])
        wrapped = OE
    else:
        print("the password is not the file's")
        return 1
    d = Cipher(algorithms.AES(wrap), modes.CBC(bytes(16))).decryptor()
    key = d.update(wrapped[:32]) + d.finalize()
    names = pdf.Root.Names.EmbeddedFiles.Names
    raw = bytes(names[1].EF.F.read_raw_bytes())
    d = Cipher(algorithms.AES(key), modes.CBC(raw[:16])).decryptor()
    plain = d.update(raw[16:]) + d.finalize()
    unpad = padding.PKCS7(128).unpadder()
    try:
        plain = unpad.update(plain) + unpad.finalize()
    except ValueError:
        print("the attachment does not decrypt with the file's key")
        return 1
    print("attachment: %r" % plain)
    return 0 if plain == want.encode() else 1


def aes(key, data, iv=None):
    mode = modes.ECB() if iv is None else modes.CBC(iv)
    e = Cipher(algorithms.AES(key), mode).encryptor()
    return e.update(data) + e.finalize()

def hash_r6(password, salt, udata):
    k = hashlib.sha256(password + salt + udata).digest()
    i = 0
    while True:
        e = aes(k[:16], (password + k + udata) * 64, k[16:32])
        k = [hashlib.sha256, hashlib.sha384, hashlib.sha512][sum(e[:16]) % 3](e).digest()
        i += 1
        if i >= 64 and e[-1] <= i - 32:
            return k[:32]

if sys.argv[1] == "check":
    sys.exit(check(*sys.argv[2:5]))

out, user, owner, page_text, attached = sys.argv[1:6]
user, owner, attached = user.encode(), owner.encode(), attached.encode()

key = os.urandom(32)
vs, ks = os.urandom(8), os.urandom(8)
U = hash_r6(user, vs, b"") + vs + ks
UE = aes(hash_r6(user, ks, b""), key, bytes(16))
ovs, oks = os.urandom(8), os.urandom(8)
O = hash_r6(owner, ovs, U) + ovs + oks
OE = aes(hash_r6(owner, oks, U), key, bytes(16))
P = -4
Perms = aes(key, (P & 0xFFFFFFFF).to_bytes(4, "little") + b"\xff\xff\xff\xffTadb" + os.urandom(4))

pad = padding.PKCS7(128).padder()
iv = os.urandom(16)
sealed = iv + aes(key, pad.update(attached) + pad.finalize(), iv)

h = lambda b: b"<" + b.hex().encode() + b">"
content = b"BT /F1 18 Tf 72 700 Td (" + page_text.encode() + b") Tj ET"
objs = [
    b"<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(secret.txt) 6 0 R] >> >> >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Type /Filespec /F (secret.txt) /UF (secret.txt) /EF << /F 7 0 R >> >>",
    b"<< /Type /EmbeddedFile /Length %d >>\nstream\n" % len(sealed) + sealed + b"\nendstream",
    b"<< /Filter /Standard /V 5 /R 6 /Length 256 /P %d /O %s /U %s /OE %s /UE %s /Perms %s"
    b" /CF << /StdCF << /Type /CryptFilter /CFM /AESV3 /AuthEvent /EFOpen /Length 32 >> >>"
    b" /StmF /Identity /StrF /Identity /EFF /StdCF >>" % (P, h(O), h(U), h(OE), h(UE), h(Perms)),
]
pdf = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
offsets = []
for n, o in enumerate(objs, 1):
    offsets.append(len(pdf))
    pdf += b"%d 0 obj\n" % n + o + b"\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
pdf += b"".join(b"%010d 00000 n \n" % o for o in offsets)
fid = h(os.urandom(16))
pdf += b"trailer\n<< /Size %d /Root 1 0 R /Encrypt 8 0 R /ID [%s %s] >>\nstartxref\n%d\n%%%%EOF\n" % (
    len(objs) + 1, fid, fid, xref)
open(out, "wb").write(pdf)
