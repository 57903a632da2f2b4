#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace toolkit {

QString systemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case EROFS:
        return QStringLiteral("所在的文件系统是只读的");
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("符号链接层数过多");
    case EFBIG:
        return QStringLiteral("文件太大");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case ENOMEM:
        return QStringLiteral("内存不足");
    case EIO:
        return QStringLiteral("输入输出错误（磁盘或设备可能有故障）");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被占用");
    case EXDEV:
        return QStringLiteral("不能跨文件系统改名");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("设备不存在");
    case EAGAIN:
        return QStringLiteral("资源暂时不可用");
    case EINVAL:
        return QStringLiteral("参数无效");
    default:
        return QStringLiteral("系统错误 %1（%2）")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString failureText(int failure, const QFileDevice& file) {
    return failure ? systemErrorText(failure) : file.errorString();
}

} // namespace toolkit
