#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes ".mesh" bytes field by field, so that a test can make the files the engine's own
// writer never makes: each knob of MeshPlan changes one thing of an otherwise sound mesh.
struct MeshPlan {
    std::string version = "[MeshSerializer_v1.100]";
    std::uint8_t skeletal = 0;
    std::uint32_t declaredVertices = 4; // the geometry's vertex count
    std::uint32_t writtenVertices = 4;  // how many vertices the buffer holds
    std::uint16_t positionType = 2;     // float3
    std::uint16_t vertexSize = 20;      // position (12) and texture coordinates (8)
    std::uint8_t sharedFlag = 1;
    std::string material = "wood";
    std::vector<std::uint16_t> indices = {0, 1, 2, 1, 3, 2};
    std::uint32_t declaredIndices = 6;
    std::uint16_t operation = 4; // triangle list
    float bounds[7] = {0, 0, 0, 1, 2, 0, 2.3f};
    float firstX = 0; // the first vertex's x
    bool writeBounds = true;
    std::uint16_t namedSubMesh = 0;
    bool unknownChunk = false;   // a skeleton link, which the program never writes
    int meshLengthChange = 0;    // added to the mesh chunk's length
    QByteArray trailing;         // bytes after the mesh chunk
};

class MeshBytes
{
public:
    static QByteArray of(const MeshPlan& plan)
    {
        MeshBytes out;
        out.u16(0x1000);
        out.text(plan.version);
        out.open(0x3000);
        out.u8(plan.skeletal);
        out.open(0x5000);
        out.u32(plan.declaredVertices);
        out.open(0x5100);
        out.element(0, plan.positionType, 1, 0);
        out.element(0, 1, 7, 12); // float2 texture coordinates
        out.close();
        out.open(0x5200);
        out.u16(0);
        out.u16(plan.vertexSize);
        out.open(0x5210);
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
        for (std::uint32_t v = 0; v < plan.writtenVertices; ++v) {
            out.f32(v == 0 ? plan.firstX : corners[v % 4][0]);
            out.f32(corners[v % 4][1]);
            out.f32(0);
            out.f32(corners[v % 4][0]);
            out.f32(corners[v % 4][1] / 2);
        }
        out.close();
        out.close();
        out.close();
        out.open(0x4000);
        out.text(plan.material);
        out.u8(plan.sharedFlag);
        out.u32(plan.declaredIndices);
        out.u8(0); // 16-bit indices
        for (std::uint16_t index : plan.indices)
            out.u16(index);
        out.open(0x4010);
        out.u16(plan.operation);
        out.close();
        out.close();
        if (plan.unknownChunk) {
            out.open(0x6000);
            out.text("skeleton.skeleton");
            out.close();
        }
        if (plan.writeBounds) {
            out.open(0x9000);
            for (float value : plan.bounds)
                out.f32(value);
            out.close();
        }
        out.open(0xA000);
        out.open(0xA100);
        out.u16(plan.namedSubMesh);
        out.text("seat");
        out.close();
        out.close();
        out.close(plan.meshLengthChange);
        out.bytes.append(plan.trailing);
        return out.bytes;
    }

private:
    void u8(std::uint8_t value) { bytes.append(static_cast<char>(value)); }
    void u16(std::uint16_t value)
    {
        u8(value & 0xFF);
        u8(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void f32(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void text(const std::string& value) { bytes.append(value.data(), int(value.size())).append('\n'); }
    void element(std::uint16_t source, std::uint16_t type, std::uint16_t semantic, std::uint16_t offset)
    {
        open(0x5110);
        for (std::uint16_t value : {source, type, semantic, offset, std::uint16_t(0)})
            u16(value);
        close();
    }
    void open(std::uint16_t id)
    {
        u16(id);
        m_open.push_back(bytes.size());
        u32(0);
    }
    // The length counts the chunk's id and length too.
    void close(int change = 0)
    {
        const int at = m_open.back();
        m_open.pop_back();
        const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - at + 2 + change);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(length >> (8 * i));
    }

    QByteArray bytes;
    std::vector<int> m_open;
};
